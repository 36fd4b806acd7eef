/*
 * Turns watched rewarded advertisements into upgrades, money and two timed boosts, and paces the
 * interstitials. ShowReward notes the pending reward id before it calls the SDK; the reward event
 * subscribed in OnEnable later reaches AdReceivedReward, which grants by that id and clears it.
 * Both boosts share one path: MoneyBoost and SpeedBoost bundle references to their own state, and
 * StartBoost, ShowBoost and CountDown work on either bundle. Update runs the interstitial step
 * first and counts the boosts down only if that step lets the frame go on.
 */
#include "game/monetisation/ads_manager.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/wallet.h"
#include "game/monetisation/ads_view.h"
#include "game/monetisation/ga_events.h"
#include "game/monetisation/pondrel_callbacks.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/monetisation/ui_button_ads.h"
#include "game/progression/upgrade_manager.h"
#include "game/recycling/recycle_manager.h"
#include "game/workers/hire_worker.h"

namespace game {

namespace {
// The display entries of each boost: the speed boost has one, the money boost two.
constexpr std::array<std::size_t, 1> kSpeedBoostEntries = {0};
constexpr std::array<std::size_t, 2> kMoneyBoostEntries = {1, 2};
// 1 + 2 = 3, the entry count that the display arrays are registered with; a new entry in either
// list raises it.
constexpr std::size_t kBoostEntryCount = kSpeedBoostEntries.size() + kMoneyBoostEntries.size();
}  // namespace

void ADSManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSManager>("ADSManager")
      .Field("timerWrapper", &ADSManager::timerWrapper)
      .MinEntries(kBoostEntryCount)
      .Field("timerDisplayText", &ADSManager::timerDisplayText)
      .MinEntries(kBoostEntryCount)
      .Field("buttonAds", &ADSManager::buttonAds)
      .MinEntries(kBoostEntryCount)
      .Field("moneyMultipleDisplayProgress", &ADSManager::moneyMultipleDisplayProgress)
      .Field("speedMultipleDisplayProgress", &ADSManager::speedMultipleDisplayProgress)
      .Field("IsCreative", &ADSManager::IsCreative)
      .Method("ShowReward", &ADSManager::ShowReward)
      .Method("CheckInterstitialAvailable", &ADSManager::CheckInterstitialAvailable);
}

void ADSManager::OnEnable() {
  if (_rewardSubscribed) return;
  _rewardSubscribed = true;
  // The listener holds a Ref and tests it instead of using a bare `this`, since the event may fire
  // after the component has gone.
  PondrelCallbacks::Rewarded::OnAdReceivedRewardEvent.Subscribe(
      [self = engine::Ref<ADSManager>(this)](const std::string&, const AdReward&, const AdInfo&,
                                             AdRewardType) {
        if (self) self->AdReceivedReward();
      });
}

void ADSManager::Start() {
  _rewardID = -1;
  if (!IsCreative) PondrelIntegration::ShowBanner();
}

void ADSManager::Update() {
  const float deltaTime = world().time().deltaTime();
  if (!UpdateInterstitial(deltaTime)) return;
  CountDown(MoneyBoost(), deltaTime);
  CountDown(SpeedBoost(), deltaTime);
}

// The timer stands still until interstitials are allowed, so the full wait begins only then.
bool ADSManager::UpdateInterstitial(float deltaTime) {
  if (!_interIsActive) return true;
  if (IsCreative) return false;
  if (_interstitialTimer <= 0.0f) {
    PondrelIntegration::ShowInterstitial(InterstitialTypes::game);
    _interstitialTimer = kInterstitialSeconds;
  } else {
    _interstitialTimer -= deltaTime;
  }
  return true;
}

void ADSManager::CheckInterstitialAvailable(int count) {
  // The comparison is strict: 5 bundles still give false, 6 give true. A later call with a lower
  // count switches interstitials off again.
  _interIsActive = count > kBundlesBeforeInterstitials;
  world().log().Info(std::string("CheckInterstitialAvailable-----") +
                     (_interIsActive ? "True" : "False"));
}

std::optional<AdRewardType> ADSManager::RewardType(int rewardId) {
  // Indexed by reward id, so the order must match the kReward constants: id 4, the speed boost,
  // gives machines_speed_x2.
  static constexpr std::array<AdRewardType, 7> kTypes = {
      AdRewardType::upgrade_capacity, AdRewardType::upgrade_speed,     AdRewardType::hire_worker,
      AdRewardType::upgrade_recycle,  AdRewardType::machines_speed_x2, AdRewardType::order_x2_money,
      AdRewardType::free_money};
  // Both bounds are tested before the cast, because a negative id would become a huge index.
  if (rewardId < 0 || rewardId >= static_cast<int>(kTypes.size())) return std::nullopt;
  return kTypes[static_cast<std::size_t>(rewardId)];
}

void ADSManager::ShowReward(int rewardId) {
  // Stored before the request goes out, because the reward event is matched to its reward through
  // this field alone.
  _rewardID = rewardId;
  if (const auto type = RewardType(rewardId)) _rewardType = *type;
  PondrelIntegration::ShowRewarded(_rewardType);
}

void ADSManager::SetRewardFreeMoney(float value) { _rewardFreeMoney = value; }

void ADSManager::AdReceivedReward() {
  switch (_rewardID) {
    case kRewardCapacity:
    case kRewardWalkingSpeed:
    case kRewardHireWorker:
    case kRewardRecycleUpgrade:
      GrantUpgrade(_rewardID);
      break;
    case kRewardSpeedBoost:
      StartBoost(SpeedBoost());
      break;
    case kRewardMoneyBoost:
      StartBoost(MoneyBoost());
      break;
    case kRewardFreeMoney:
      GrantFreeMoney();
      break;
    // An id outside 0 to 6, the idle -1 included, grants nothing, but the steps after the switch
    // still run.
    default:
      break;
  }
  GAEvents::Event(kRewardWatchedEvent, 1);
  _interstitialTimer = kInterstitialSeconds;
  // Cleared last, so a further event without a new ShowReward finds no reward to grant.
  _rewardID = -1;
}

void ADSManager::GrantUpgrade(int rewardId) {
  if (rewardId == kRewardHireWorker) {
    if (HireWorker* window = ComponentsManager::HireWorker()) window->AdsBuy();
  } else if (rewardId == kRewardRecycleUpgrade) {
    if (RecycleManager* recycle = ComponentsManager::RecycleManager()) recycle->AdsUpgrade();
  } else if (UpgradeManager* upgrades = ComponentsManager::UpgradeManager()) {
    // Only ids 0 and 1 get here from AdReceivedReward, and they are passed on unchanged as the
    // upgrade's number.
    upgrades->AdsUpgrade(rewardId);
  }
}

void ADSManager::GrantFreeMoney() {
  if (Wallet* wallet = ComponentsManager::PlayerWallet()) wallet->AddMoney(_rewardFreeMoney);
  if (engine::GameObject* pickup = CoinTempWrapper.get()) world().scene().Destroy(*pickup);
  // Emptied even if no pickup was set, so the next grant cannot act on this one's pickup.
  CoinTempWrapper = {};
  CloseAdsView();
}

ADSManager::Boost ADSManager::MoneyBoost() {
  // The initialisers follow the order of Boost's members. All but the entry list bind by
  // reference, so a Boost must not outlive this component.
  return {_isMultipleMoneyActive, _multipleMoneyTimer, MoneyMultiple, kMoneyBoostEntries,
          moneyMultipleDisplayProgress};
}

ADSManager::Boost ADSManager::SpeedBoost() {
  return {_isMultipleSpeedActive, _multipleSpeedTimer, SpeedMultiple, kSpeedBoostEntries,
          speedMultipleDisplayProgress};
}

// A boost granted while it runs starts its full time again; boosts never add up.
void ADSManager::StartBoost(const Boost& boost) {
  // `boost` is const, but its members are references: these lines write the component's own fields
  // and the static multiplier.
  boost.multiple = kBoostMultiple;
  boost.timer = kBoostSeconds;
  boost.active = true;
  ShowBoost(boost, true);
  CloseAdsView();
}

void ADSManager::ShowBoost(const Boost& boost, bool show) {
  // Timers and buttons move in opposition: showing a boost's timer disables the button that offers
  // it, and hiding the timer enables it again. Each entry is checked for range and for an empty
  // reference, so a missing display is passed over while the others still change.
  for (const std::size_t entry : boost.entries) {
    if (entry < timerWrapper.size() && timerWrapper[entry]) timerWrapper[entry]->SetActive(show);
    if (entry < buttonAds.size() && buttonAds[entry]) buttonAds[entry]->IsDisable = show;
  }
  if (boost.progress) boost.progress->gameObject().SetActive(show);
}

void ADSManager::CountDown(const Boost& boost, float deltaTime) {
  if (!boost.active) return;
  // The end is noticed one frame after the timer runs out. With 0.01 s left and a frame of 0.02 s,
  // the timer drops to -0.01 and the text reads 0:00; the next call comes in here, restores the
  // multiplier to 1 and hides the displays.
  if (boost.timer <= 0.0f) {
    boost.timer = 0.0f;
    boost.active = false;
    boost.multiple = 1;
    ShowBoost(boost, false);
    return;
  }
  boost.timer -= deltaTime;
  // With 150 of the 300 seconds left, the fill is 0.5.
  if (boost.progress) boost.progress->SetFillAmount(boost.timer / kBoostSeconds);
  const std::string text = CountdownText(boost.timer);
  for (const std::size_t entry : boost.entries) {
    if (entry < timerDisplayText.size() && timerDisplayText[entry]) {
      timerDisplayText[entry]->SetText(text);
    }
  }
}

std::string ADSManager::CountdownText(float secondsLeft) {
  // The last frame may overshoot below zero; the display stops at 0:00 rather than "0:-00".
  const float left = std::isfinite(secondsLeft) && secondsLeft > 0.0f ? secondsLeft : 0.0f;
  // The cast drops the fraction before the integer division: 65.4 becomes 65 and gives 1 minute.
  // The seconds are then taken from the unrounded value, 65.4 - 60 = 5.4, rounded to 5 and padded
  // to read "1:05".
  const int minutes = static_cast<int>(left) / 60;
  const long seconds = std::lround(left - 60.0f * static_cast<float>(minutes));
  std::string secondsText = std::to_string(seconds);
  if (secondsText.size() < 2) secondsText.insert(0, "0");
  return std::to_string(minutes) + ":" + secondsText;
}

void ADSManager::CloseAdsView() {
  if (ADSView* view = ComponentsManager::ADSView()) view->CloseWindow();
}

}  // namespace game
