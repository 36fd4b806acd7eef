#pragma once

#include <memory>
#include <string>

#include "game/monetisation/change_condition.h"
#include "game/monetisation/publisher_sdk.h"
#include "game/monetisation/sdk_types.h"

namespace game {

/// The game's one way to the publisher SDK: advertisements and reports. It forwards to the SDK
/// installed for the running world: every new world starts with the simulated one, headless
/// (game_statics.cpp), which a front end may replace. With none installed every call is dropped.
class PondrelIntegration {
 public:
  /// Makes `sdk` the one every call goes to, replacing any before it.
  static void Install(std::unique_ptr<PublisherSdk> sdk);
  /// The installed SDK, or null.
  static PublisherSdk* Installed() { return sdk_.get(); }
  /// Drops the installed SDK: from then on every call is dropped.
  static void Reset() { sdk_.reset(); }

  static void ShowBanner();
  static void ShowInterstitial(InterstitialTypes interstitialType);
  static void ShowRewarded(AdRewardType rewardType);
  static void RaiseAdOfferEvent(AdRewardType rewardType);
  static void RaiseLevelStartEvent(const std::string& level_id, bool measureFPS,
                                   const std::string& skin, const std::string& gameType);
  static void RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                      const std::string& reason, const std::string& enemy,
                                      const std::string& gameType);
  static void RaiseUnlockEvent(const std::string& content_id, ChangeCondition unlockCondition);
  static void RaiseUpgradeEvent(const std::string& content_id, int level,
                                ChangeCondition upgradeCondition);

 private:
  static std::unique_ptr<PublisherSdk> sdk_;
};

}  // namespace game
