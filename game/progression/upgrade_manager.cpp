/*
 * Holds the levels of the player's upgrades and passes each change on to the save, the window and
 * the player. Awake must find the wallet and load the levels before OnEnable subscribes, and Start
 * then raises the money event to give the advertisement buttons their first state. A purchase goes
 * through Upgrade, which charges the wallet and calls AdsUpgrade, the one place where a level
 * rises. AdsUpgrade refreshes everything through UpdateText and raises the money event again,
 * which leads back to CheckAdsButton.
 */
#include "game/progression/upgrade_manager.h"

#include <cstddef>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/format_moneys.h"
#include "game/core/game_balance.h"
#include "game/core/saved_keys.h"
#include "game/core/wallet.h"
#include "game/monetisation/analytic.h"
#include "game/player/audio_manager.h"
#include "game/player/character_animator.h"
#include "game/player/player_bag.h"
#include "game/progression/tutorial_manager.h"

namespace game {
namespace {

// The tutorial steps that opening the window and buying an upgrade complete.
constexpr int kUpgradeWindowStep = 9;
constexpr int kPlayerUpgradeStep = 10;
// The carried stack holds one item beyond its maximum capacity, which is the level + 2.
constexpr int kCarriedAtLevelZero = 3;
constexpr const char* kLevelSuffixColour = "<#b3bedb>";

std::string PlayerUpgradeId(int id) { return "UserUpgrade_type" + std::to_string(id); }

// The entry of `id` in a scene-configured array, or none.
template <class T>
T* EntryOf(const std::vector<engine::Ref<T>>& entries, int id) {
  // A negative id becomes a huge unsigned value, so the single comparison below rejects ids off
  // both ends.
  const auto index = static_cast<std::size_t>(id);
  return index < entries.size() ? entries[index].get() : nullptr;
}

}  // namespace

void UpgradeManager::Register(engine::TypeRegistry& registry) {
  registry.Add<UpgradeManager>("UpgradeManager")
      .Field("windowWrapper", &UpgradeManager::windowWrapper)
      // One entry per upgrade.
      .Field("levelDisplayText", &UpgradeManager::levelDisplayText)
      .MinEntries(GameBalance::UserUpgrade.size())
      .Field("priceDisplayText", &UpgradeManager::priceDisplayText)
      .MinEntries(GameBalance::UserUpgrade.size())
      .Field("adsButtonGameObject", &UpgradeManager::adsButtonGameObject)
      .MinEntries(GameBalance::UserUpgrade.size())
      .Field("sliders", &UpgradeManager::sliders)
      .MinEntries(GameBalance::UserUpgrade.size())
      .Field("_playerBag", &UpgradeManager::_playerBag)
      .Field("_characterAnimator", &UpgradeManager::_characterAnimator)
      .Method("ShowWindow", &UpgradeManager::ShowWindow)
      .Method("CloseWindow", &UpgradeManager::CloseWindow)
      .Method("Upgrade", &UpgradeManager::Upgrade)
      .Method("AdsUpgrade", &UpgradeManager::AdsUpgrade)
      .Method("GetPrice", &UpgradeManager::GetPrice)
      .Method("GetLevel", &UpgradeManager::GetLevel);
}

void UpgradeManager::Awake() {
  _wallet = world().scene().FindObjectOfType<Wallet>();
  for (int id = 0; id < kUpgradeCount; ++id) {
    const std::string key = SavedKeys::UserUpgradeLevel.Of(id);
    // The limits keep a damaged save from pushing the bars past full or asking for the price of a
    // level that does not exist.
    upgradeLevel[static_cast<std::size_t>(id)] =
        engine::Bounded(world().log(), SavedLabel(key), world().prefs().GetInt(key), 0, kMaxLevel);
  }
  _tutorialManager = world().scene().FindObjectOfType<TutorialManager>();
  // Has to follow the loop, since it also applies the loaded levels to the bag and the walking
  // speed.
  UpdateText();
}

void UpgradeManager::OnEnable() {
  if (Wallet* wallet = _wallet.get()) {
    moneyId_ = wallet->PlayerMoneyEvent.Subscribe([this](float money) { CheckAdsButton(money); });
  }
}

void UpgradeManager::OnDisable() {
  if (Wallet* wallet = _wallet.get()) wallet->PlayerMoneyEvent.Unsubscribe(moneyId_);
  moneyId_ = 0;
}

void UpgradeManager::Start() {
  if (Wallet* wallet = _wallet.get()) wallet->AddMoney(0.0f);
}

void UpgradeManager::ShowWindow() {
  SetOpen(true);
  if (TutorialManager* tutorial = _tutorialManager.get()) {
    tutorial->NextStep(kUpgradeWindowStep, 0);
  }
}

void UpgradeManager::CloseWindow() { SetOpen(false); }

void UpgradeManager::SetOpen(bool open) {
  _isOpen = open;
  ShowWindowAnimator(windowWrapper.get(), open);
}

int UpgradeManager::GetLevel(int id) const {
  return Known(id) ? upgradeLevel[static_cast<std::size_t>(id)] : 0;
}

int UpgradeManager::GetPrice(int id) const {
  if (!Known(id)) return 0;
  // The current level selects the price of the next one. A complete upgrade still yields a number
  // here, so the callers in this class test for kMaxLevel themselves.
  return GameBalance::IntPrice(GameBalance::UserUpgrade[static_cast<std::size_t>(id)],
                               GetLevel(id));
}

void UpgradeManager::Upgrade(int id) {
  // AdsUpgrade makes the same test, so a payment is never taken for a level it would then refuse.
  if (!Known(id) || GetLevel(id) >= kMaxLevel) return;
  Wallet* wallet = _wallet.get();
  // Read before AdsUpgrade raises the level, because afterwards GetPrice answers for the level
  // after that.
  const int price = GetPrice(id);
  // A balance equal to the price is enough; a NaN balance fails the negated test and buys nothing.
  if (!wallet || !(wallet->GetMoney() >= static_cast<float>(price))) return;
  wallet->UseMoney(static_cast<float>(price));
  AdsUpgrade(id);
  // Only a paid upgrade advances the tutorial; a level granted straight through AdsUpgrade does
  // not.
  if (TutorialManager* tutorial = _tutorialManager.get()) {
    tutorial->NextStep(kPlayerUpgradeStep, 0);
  }
}

void UpgradeManager::AdsUpgrade(int id) {
  if (!Known(id) || GetLevel(id) >= kMaxLevel) return;
  // A reference into the array, so GetLevel and GetPrice already see the new level in the calls
  // below.
  int& level = upgradeLevel[static_cast<std::size_t>(id)];
  ++level;
  world().prefs().SetInt(SavedKeys::UserUpgradeLevel.Of(id), level);
  if (Analytic* analytic = ComponentsManager::Analytic()) {
    // Levels are reported counting from 1: the first purchase takes the stored level from 0 to 1
    // and is reported as 2.
    analytic->UpgradeEvent(PlayerUpgradeId(id), level + 1, ChangeCondition::buy);
  }
  UpdateText();
  if (AudioManager* audio = ComponentsManager::AudioManager()) {
    audio->AudioPlayerPlay(AudioManager::kUpgradeDone);
  }
  // Saves nothing new, but every money listener re-reads the prices: the ad buttons included.
  if (Wallet* wallet = _wallet.get()) wallet->AddMoney(0.0f);
}

void UpgradeManager::CheckAdsButton(float money) {
  for (int id = 0; id < kUpgradeCount; ++id) {
    engine::GameObject* button = EntryOf(adsButtonGameObject, id);
    if (!button) continue;
    // With a price of 500 the button shows at 499 and hides at 500, when the player can pay. A
    // complete upgrade hides it whatever the balance.
    button->SetActive(GetLevel(id) < kMaxLevel && money < static_cast<float>(GetPrice(id)));
  }
}

void UpgradeManager::UpdateText() {
  for (int id = 0; id < kUpgradeCount; ++id) UpdateUpgradeText(id);
  // Runs with every text refresh, so a new level takes effect on the player at once.
  Init();
}

void UpgradeManager::UpdateUpgradeText(int id) {
  const int level = GetLevel(id);
  if (engine::TextLabel* price = EntryOf(priceDisplayText, id)) {
    price->SetText(level >= kMaxLevel ? "Max" : FormatMoneys::FormatMoney(GetPrice(id)));
  }
  if (engine::TextLabel* label = EntryOf(levelDisplayText, id)) label->SetText(LevelText(id));
  if (engine::Slider* slider = EntryOf(sliders, id)) {
    // The casts avoid integer division, which would give 0 for every level below the last; level 5
    // of 20 gives 0.25.
    slider->SetValue(static_cast<float>(level) / static_cast<float>(kMaxLevel));
  }
}

std::string UpgradeManager::LevelText(int id) const {
  // Capacity counts the items carried, speed its levels.
  const bool capacity = id == kCapacity;
  // Capacity reads "3/23" at level 0 and "23/23" at level 20, where speed reads "0/20" and
  // "20/20".
  const int shown = capacity ? GetLevel(id) + kCarriedAtLevelZero : GetLevel(id);
  const int most = capacity ? kMaxLevel + kCarriedAtLevelZero : kMaxLevel;
  // The colour stands before the slash, so the current value keeps the label's own colour.
  return std::to_string(shown) + kLevelSuffixColour + "/" + std::to_string(most);
}

void UpgradeManager::Init() {
  // Takes the raw level, not the item count that LevelText shows.
  if (PlayerBag* bag = _playerBag.get()) bag->UpdateCapacity(GetLevel(kCapacity));
  if (CharacterAnimator* animator = _characterAnimator.get()) {
    animator->SetNormalSpeed(GetLevel(kSpeed));
  }
}

}  // namespace game
