#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/monetisation/advertisement_panel.h"
#include "game/monetisation/publisher_sdk.h"

namespace engine {
class World;
}

namespace game {

/// Our own stand-in for the publisher's SDK: no advertisement network, nothing saved. It keeps
/// the most recent calls it was given, and settles each rewarded request at its next `Update`,
/// never inside `ShowRewarded`, raising the reward event only when the reward was earned.
///
/// Headless, the console decides a request's outcome (`Ask`); a request nobody decided stays
/// pending and grants nothing, and a newer one replaces it. With `Mode::kPanel` (the window) a
/// full-screen panel plays the advertisement instead: the reward is earned once its countdown
/// has run out, and raised when the player then closes it; closing it sooner skips it.
class SimulatedAdProvider : public PublisherSdk {
 public:
  enum class Mode { kHeadless, kPanel };
  enum class Outcome { kWatch, kFail };

  /// Calls kept for `calls()`; older ones are dropped.
  static constexpr std::size_t kRecordedCalls = 50;
  /// Seconds a panel's advertisement plays before its reward is earned.
  static constexpr float kPanelSeconds = 5.0f;
  /// Most bytes of a text argument that a recorded call shows.
  static constexpr std::size_t kMaximumShownBytes = 80;

  /// `world` outlives every call but the destructor: a new world installs a new provider.
  explicit SimulatedAdProvider(engine::World& world, Mode mode = Mode::kHeadless);

  /// The SDK `PondrelIntegration` forwards to, when it is this one; else null.
  static SimulatedAdProvider* Installed();

  void ShowBanner() override;
  void ShowInterstitial(InterstitialTypes interstitialType) override;
  void ShowRewarded(AdRewardType rewardType) override;
  void RaiseAdOfferEvent(AdRewardType rewardType) override;
  void RaiseLevelStartEvent(const std::string& level_id, bool measureFPS, const std::string& skin,
                            const std::string& gameType) override;
  void RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                               const std::string& reason, const std::string& enemy,
                               const std::string& gameType) override;
  void RaiseUnlockEvent(const std::string& content_id, ChangeCondition unlockCondition) override;
  void RaiseUpgradeEvent(const std::string& content_id, int level,
                         ChangeCondition upgradeCondition) override;
  /// Settles what the last frame asked for: a decided request, or a panel closed or counting.
  void Update(float unscaledDeltaTime) override;

  /// Headless: decides the pending request, if it has no outcome yet, else the next one. The
  /// last outcome asked before a request is the one it gets.
  void Ask(Outcome outcome);

  Mode mode() const { return mode_; }
  /// The rewarded request waiting for its outcome or its panel, if any.
  std::optional<AdRewardType> pending() const;
  /// The calls received, oldest first, at most `kRecordedCalls`: "ShowRewarded(hire_worker)",
  /// "RaiseUnlockEvent('Machines_id3',buy)". Text arguments are quoted and escaped.
  std::vector<std::string> calls() const;

 private:
  void Record(std::string call);
  void SettleAsked();
  void SettlePanel(float seconds);
  void Reward(AdRewardType type);

  engine::World& world_;
  Mode mode_;
  std::array<std::string, kRecordedCalls> calls_;
  std::size_t nextCall_ = 0;  // the slot the next call goes in, the oldest once all are used
  std::size_t callCount_ = 0;
  std::optional<AdRewardType> pending_;
  std::optional<Outcome> asked_;
  std::unique_ptr<AdvertisementPanel> panel_;
  float secondsLeft_ = 0.0f;
};

}  // namespace game
