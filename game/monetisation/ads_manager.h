#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/monetisation/sdk_types.h"

namespace engine {
class GameObject;
class Image;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

class UIButton_Ads;

/// Rewarded advertisements and their timed boosts. The multipliers are 1, or 2 while their
/// boost runs; they are never saved, and every new world starts them at 1 (game_statics.cpp).
class ADSManager : public engine::Component {
 public:
  /// Coin bundles a player must have picked before interstitials may show.
  static constexpr int kBundlesBeforeInterstitials = 5;
  /// Seconds between interstitials, and the wait a watched reward restarts.
  static constexpr float kInterstitialSeconds = 70.0f;
  /// Seconds a boost runs.
  static constexpr float kBoostSeconds = 300.0f;
  /// The multiplier while a boost runs.
  static constexpr std::int32_t kBoostMultiple = 2;
  /// Reward ids of the reward table.
  static constexpr int kRewardCapacity = 0;
  static constexpr int kRewardWalkingSpeed = 1;
  static constexpr int kRewardHireWorker = 2;
  static constexpr int kRewardRecycleUpgrade = 3;
  static constexpr int kRewardSpeedBoost = 4;
  static constexpr int kRewardMoneyBoost = 5;
  static constexpr int kRewardFreeMoney = 6;
  /// The design event of every watched rewarded advertisement.
  static constexpr const char* kRewardWatchedEvent = "AD_Reward_Watched";

  static void Register(engine::TypeRegistry& registry);

  /// Listens for the SDK's reward event, once however often it is enabled: a second
  /// subscription would grant every reward twice.
  void OnEnable() override;
  /// Forgets any pending reward and shows the banner, unless creative.
  void Start() override;
  /// The interstitial timer, then the two boosts' countdowns.
  void Update() override;

  /// Allows interstitials once `count` bundles picked exceed `kBundlesBeforeInterstitials`, and
  /// logs the answer. The coin pickup calls it with its saved counter.
  void CheckInterstitialAvailable(int count);

  /// Asks the publisher SDK for a rewarded advertisement granting reward `rewardId` (0 to 6)
  /// once watched. An id outside the table keeps the type chosen before and grants nothing.
  void ShowReward(int rewardId);
  /// The SDK's reward type for reward `rewardId`, if the table has one.
  static std::optional<AdRewardType> RewardType(int rewardId);
  /// The SDK reports the pending request watched: grants what `_rewardID` names. The event's
  /// arguments say nothing the grant needs.
  void AdReceivedReward();
  /// The amount the free-money reward pays; the ad view sets it as its popup opens.
  void SetRewardFreeMoney(float value);

  /// A boost's countdown text, minutes and rounded seconds: 125.2 reads "2:05". The seconds
  /// round on their own, so 299.98 reads "4:60".
  static std::string CountdownText(float secondsLeft);

  /// Seconds left of each boost; 0 when it is not running.
  float MoneyBoostSecondsLeft() const { return _isMultipleMoneyActive ? _multipleMoneyTimer : 0; }
  float SpeedBoostSecondsLeft() const { return _isMultipleSpeedActive ? _multipleSpeedTimer : 0; }

  /// Countdown displays: 0 the speed boost's, 1 and 2 the money boost's.
  std::vector<engine::Ref<engine::GameObject>> timerWrapper;
  /// Their texts, indexed alike.
  std::vector<engine::Ref<engine::TextLabel>> timerDisplayText;
  /// The in-scene buttons offering the boosts, indexed alike.
  std::vector<engine::Ref<UIButton_Ads>> buttonAds;
  /// Fill the fraction left of each boost.
  engine::Ref<engine::Image> moneyMultipleDisplayProgress;
  engine::Ref<engine::Image> speedMultipleDisplayProgress;

  /// The reward the pending request grants; -1 when none.
  std::int32_t _rewardID = -1;
  /// The type sent with the pending request.
  AdRewardType _rewardType = AdRewardType::revive;
  /// Seconds until the next interstitial.
  float _interstitialTimer = kInterstitialSeconds;
  /// Interstitials are allowed.
  bool _interIsActive = false;
  /// What the free-money reward pays.
  float _rewardFreeMoney = 0.0f;
  /// A mode without banner and interstitials; once interstitials are allowed it also stops the
  /// boosts counting down.
  bool IsCreative = false;
  /// The free-money pickup the player stands in; removed when its money is granted.
  engine::Ref<engine::GameObject> CoinTempWrapper;

  /// Multiplies every coin reward picked up.
  static std::int32_t MoneyMultiple;
  /// Divides the recycle machine's seconds per box and speeds the conveyors.
  static std::int32_t SpeedMultiple;

  bool _isMultipleMoneyActive = false;
  bool _isMultipleSpeedActive = false;
  float _multipleMoneyTimer = 0.0f;
  float _multipleSpeedTimer = 0.0f;

  /// Subscribed to the SDK's reward event.
  bool _rewardSubscribed = false;

 private:
  /// One of the two boosts: its flag, timer, multiplier and the entries of the display arrays
  /// that show it.
  struct Boost {
    bool& active;
    float& timer;
    std::int32_t& multiple;
    std::span<const std::size_t> entries;
    engine::Ref<engine::Image>& progress;
  };
  Boost MoneyBoost();
  Boost SpeedBoost();

  void GrantUpgrade(int rewardId);
  void GrantFreeMoney();
  void StartBoost(const Boost& boost);
  void ShowBoost(const Boost& boost, bool show);
  void CountDown(const Boost& boost, float deltaTime);
  /// Returns false when creative mode holds this frame's update.
  bool UpdateInterstitial(float deltaTime);
  void CloseAdsView();
};

}  // namespace game
