#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/component.h"
#include "game/monetisation/sdk_types.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Rewarded advertisements and their timed boosts. The multipliers are 1, or 2 while their
/// boost runs; they are never saved, and every new world starts them at 1 (game_statics.cpp).
class ADSManager : public engine::Component {
 public:
  /// Coin bundles a player must have picked before interstitials may show.
  static constexpr int kBundlesBeforeInterstitials = 5;
  /// Reward ids of the reward table that other windows ask for.
  static constexpr int kRewardHireWorker = 2;
  static constexpr int kRewardRecycleUpgrade = 3;

  static void Register(engine::TypeRegistry& registry);

  /// Listens for the SDK's reward event, once however often it is enabled: a second
  /// subscription would grant every reward twice.
  void OnEnable() override;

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

  /// The reward the pending request grants; -1 when none.
  std::int32_t _rewardID = -1;
  /// The type sent with the pending request.
  AdRewardType _rewardType = AdRewardType::revive;

  /// Interstitials are allowed.
  bool _interIsActive = false;

  /// Subscribed to the SDK's reward event.
  bool _rewardSubscribed = false;

  /// Multiplies every coin reward picked up.
  static std::int32_t MoneyMultiple;
  /// Divides the recycle machine's seconds per box and speeds the conveyors.
  static std::int32_t SpeedMultiple;
};

}  // namespace game
