/*
 * Forwards each advertisement and analytics call, arguments unchanged, to the single SDK held in
 * the static `sdk_`. Each forwarder tests the pointer first, so a call made before Install or
 * after Reset does nothing, and the caller is not told.
 */
#include "game/monetisation/pondrel_integration.h"

#include <utility>

namespace game {

// Takes ownership. The move destroys the SDK held before, so a pointer obtained earlier from
// Installed() is dangling afterwards. Installing null has the same effect as Reset.
void PondrelIntegration::Install(std::unique_ptr<PublisherSdk> sdk) { sdk_ = std::move(sdk); }

void PondrelIntegration::ShowBanner() {
  if (sdk_) sdk_->ShowBanner();
}

void PondrelIntegration::ShowInterstitial(InterstitialTypes interstitialType) {
  if (sdk_) sdk_->ShowInterstitial(interstitialType);
}

// Returning says nothing about the reward, which arrives through PondrelCallbacks if it is earned.
// With no SDK installed this call leads to no event, so a caller must not block on one.
void PondrelIntegration::ShowRewarded(AdRewardType rewardType) {
  if (sdk_) sdk_->ShowRewarded(rewardType);
}

void PondrelIntegration::RaiseAdOfferEvent(AdRewardType rewardType) {
  if (sdk_) sdk_->RaiseAdOfferEvent(rewardType);
}

void PondrelIntegration::RaiseLevelStartEvent(const std::string& level_id, bool measureFPS,
                                              const std::string& skin,
                                              const std::string& gameType) {
  if (sdk_) sdk_->RaiseLevelStartEvent(level_id, measureFPS, skin, gameType);
}

void PondrelIntegration::RaiseLevelFinishedEvent(const std::string& level_id,
                                                 LevelFinishedResult result,
                                                 const std::string& reason,
                                                 const std::string& enemy,
                                                 const std::string& gameType) {
  if (sdk_) sdk_->RaiseLevelFinishedEvent(level_id, result, reason, enemy, gameType);
}

void PondrelIntegration::RaiseUnlockEvent(const std::string& content_id,
                                          ChangeCondition unlockCondition) {
  if (sdk_) sdk_->RaiseUnlockEvent(content_id, unlockCondition);
}

void PondrelIntegration::RaiseUpgradeEvent(const std::string& content_id, int level,
                                           ChangeCondition upgradeCondition) {
  if (sdk_) sdk_->RaiseUpgradeEvent(content_id, level, upgradeCondition);
}

}  // namespace game
