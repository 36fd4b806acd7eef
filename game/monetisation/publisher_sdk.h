#pragma once

#include <string>

#include "game/monetisation/change_condition.h"
#include "game/monetisation/sdk_types.h"

namespace game {

/// The publisher SDK as the game reaches it, so that one SDK can be swapped for another. Every
/// call runs on the main thread and answers nothing: an SDK reports a rewarded advertisement's
/// reward, once and only if it was earned, through `PondrelCallbacks::Rewarded`.
class PublisherSdk {
 public:
  virtual ~PublisherSdk() = default;

  virtual void ShowBanner() = 0;
  virtual void ShowInterstitial(InterstitialTypes interstitialType) = 0;
  virtual void ShowRewarded(AdRewardType rewardType) = 0;
  /// A rewarded advertisement is on offer (a window that has an ad button opened).
  virtual void RaiseAdOfferEvent(AdRewardType rewardType) = 0;
  virtual void RaiseLevelStartEvent(const std::string& level_id, bool measureFPS,
                                    const std::string& skin, const std::string& gameType) = 0;
  virtual void RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                       const std::string& reason, const std::string& enemy,
                                       const std::string& gameType) = 0;
  virtual void RaiseUnlockEvent(const std::string& content_id, ChangeCondition unlockCondition) = 0;
  virtual void RaiseUpgradeEvent(const std::string& content_id, int level,
                                 ChangeCondition upgradeCondition) = 0;
  /// Called once per frame on the main thread, so that an SDK can finish what it started.
  virtual void Update(float unscaledDeltaTime) { (void)unscaledDeltaTime; }
};

}  // namespace game
