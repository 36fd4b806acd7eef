/*
 * Turns the player's trigger contacts into game effects. Entering a volume picks a coin bundle,
 * lights an in-scene button or makes a pay pad current, and each physics step then pays on that
 * pad until its own volume is left. A pick credits the wallet, steps a counter and hands it to the
 * ads manager for the interstitial check. Start has to load that counter before the first pick,
 * since a pick saves it back.
 */
#include "game/delivery/player_interactive.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/pick_coin_scripted_animation.h"
#include "game/monetisation/ads_manager.h"
#include "game/player/audio_manager.h"
#include "game/progression/rate_us_manager.h"

namespace game {

void PlayerInteractive::Register(engine::TypeRegistry& registry) {
  registry.Add<PlayerInteractive>("PlayerInteractive");
}

void PlayerInteractive::Start() {
  _orderCounter =
      engine::Bounded(world().log(), SavedLabel(SavedKeys::OrderCounter.name),
                      Load(world().prefs(), SavedKeys::OrderCounter), 0, kMaxSavedOrderCounter);
  // Checked here too, so the rule sees the loaded count before any bundle is picked.
  CheckInterstitials();
  _aiCharacter = GetComponent<CarrierWorker>();
}

void PlayerInteractive::FixedUpdate() {
  if (!_isActive) return;
  if (UI_Button_Interactable* pad = uiButtonInteractable.get()) pad->Use();
}

void PlayerInteractive::OnTriggerEnter(engine::Collider& other) {
  // For a worker this return leaves _isActive unset, so FixedUpdate pays nothing.
  if (_aiCharacter) return;
  engine::GameObject& volume = other.gameObject();
  // The three tests are independent: a volume with a tag and a pad gets both effects.
  if (volume.CompareTag(kCoinsTag)) PickCoins(volume);
  if (volume.CompareTag(kUiButtonInSceneTag)) EnterInSceneButton(volume);
  if (auto* pad = volume.GetComponent<UI_Button_Interactable>()) {
    uiButtonInteractable = pad;
    _isActive = true;
  }
}

void PlayerInteractive::OnTriggerExit(engine::Collider& other) {
  engine::GameObject& volume = other.gameObject();
  if (volume.CompareTag(kUiButtonInSceneTag) && !_aiCharacter) {
    if (engine::Animator* button = _viewInteractiveAnim.get()) button->SetBool(PropertyIn, false);
  }
  // Only leaving the pad being paid stops paying: with two pads overlapping, stepping off the
  // first must not stall the second.
  auto* pad = volume.GetComponent<UI_Button_Interactable>();
  if (pad && uiButtonInteractable == pad) _isActive = false;
}

void PlayerInteractive::EnterInSceneButton(engine::GameObject& button) {
  _viewInteractiveAnim = button.GetComponent<engine::Animator>();
  if (engine::Animator* animator = _viewInteractiveAnim.get()) {
    animator->SetBool(PropertyIn, true);
  } else {
    world().log().Warning("in-scene button \"" + button.path() +
                          "\" has no Animator; it cannot light up");
  }
}

void PlayerInteractive::PickCoins(engine::GameObject& bundle) {
  auto* reward = bundle.GetComponent<CoinReward>();
  Wallet* wallet = ComponentsManager::PlayerWallet();
  if (!reward || !wallet) {
    // Left lying rather than picked for nothing.
    world().log().Warning("coin bundle \"" + bundle.path() + "\": " +
                          (reward ? "the scene has no Wallet" : "no CoinReward") + "; not picked");
    return;
  }
  if (reward->Picked) return;
  // Set before the credit: a bundle in flight stays in the scene, and entering its trigger again
  // must not pay twice.
  reward->Picked = true;
  // Stays 1 unless the prompt is ready: a bundle worth 40 with MoneyMultiple 2 pays 80, or 5 x 80
  // = 400 on the pick that shows the prompt.
  std::int64_t multiplier = 1;
  RateUsManager* rateUs = ComponentsManager::RateUsManager();
  if (rateUs && rateUs->IsReady) {
    rateUs->ShowPopup();
    multiplier = kRateUsMultiplier;
  }
  // Wide, so a huge scene value cannot overflow; the wallet ignores a negative credit.
  const std::int64_t money =
      multiplier * (std::int64_t{reward->RewardValue} * ADSManager::MoneyMultiple);
  wallet->AddMoney(static_cast<float>(money));
  Save(world().prefs(), SavedKeys::FirstStart, 1);
  if (AudioManager* audio = ComponentsManager::AudioManager()) {
    audio->AudioPlayerPlay(AudioManager::kCoinPickup);
  }
  CountOrder();
  world().haptics().LightImpact();
  // The flight removes the bundle when it ends; without one, nothing else here would, so it is
  // destroyed at once.
  if (auto* flight = bundle.GetComponent<PickCoinScriptedAnimation>()) {
    flight->Setup(transform(), money);
    flight->Play();
  } else {
    world().scene().Destroy(bundle);
  }
}

void PlayerInteractive::CountOrder() {
  // Saturating, so the count can never wrap to a negative number and pass the limit test again.
  _orderCounter = engine::SaturatingAdd(_orderCounter, 1);
  // From a loaded 5, the next pick makes 6, which is logged, checked and saved; the one after
  // makes 7 and stops here, so the save stays at 6.
  if (_orderCounter > kMaxSavedOrderCounter) return;
  world().log().Info("ORDER_COUNTER_" + std::to_string(_orderCounter));
  CheckInterstitials();
  Save(world().prefs(), SavedKeys::OrderCounter, _orderCounter);
}

void PlayerInteractive::CheckInterstitials() {
  if (ADSManager* ads = ComponentsManager::ADSManager()) {
    ads->CheckInterstitialAvailable(_orderCounter);
  }
}

}  // namespace game
