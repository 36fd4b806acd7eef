/*
 * Plays the part of an SDK by recording each call as text in a ring and settling rewarded requests
 * in Update. ShowRewarded stores the request in `pending_`; a later Update pairs it with the
 * outcome from Ask, or in panel mode with the panel's countdown and closing. Both paths clear the
 * request before Reward raises the event. There is room for one request, so a newer one takes the
 * place of the older.
 */
#include "game/monetisation/simulated_ad_provider.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/world.h"
#include "game/monetisation/pondrel_callbacks.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/monetisation/publisher_sdk_updater.h"

namespace game {

namespace {

/// `text` in single quotes, with quotes and backslashes escaped and every byte outside
/// printable ASCII as \xNN, cut after `SimulatedAdProvider::kMaximumShownBytes` bytes: a
/// content id is the caller's text, and must neither break the record's form nor fill it.
std::string Quoted(std::string_view text) {
  // The cut comes before escaping, so the limit counts bytes of the source and not of the result:
  // 80 control bytes become 320 characters. Text shorter than the limit is kept whole.
  const std::string_view shown = text.substr(0, SimulatedAdProvider::kMaximumShownBytes);
  std::string quoted = "'";
  for (const char c : shown) {
    // Where char is signed, a byte such as 0xc3 would be negative and print as ffffffc3; the
    // unsigned value gives c3.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Room for a backslash, an x, two hex digits and the terminating zero: a newline becomes
      // \x0a.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  // The sizes differ only after a cut. A text of 100 bytes then ends in ...' (100 bytes), with the
  // note outside the quotes so that it cannot be taken for content.
  if (shown.size() == text.size()) return quoted + "'";
  return quoted + "...' (" + std::to_string(text.size()) + " bytes)";
}

const char* ToText(bool value) { return value ? "true" : "false"; }

}  // namespace

SimulatedAdProvider::SimulatedAdProvider(engine::World& world, Mode mode)
    : world_(world), mode_(mode) {}

SimulatedAdProvider* SimulatedAdProvider::Installed() {
  // The cast gives null both when nothing is installed and when another kind of SDK is, so callers
  // need only one test.
  return dynamic_cast<SimulatedAdProvider*>(PondrelIntegration::Installed());
}

void SimulatedAdProvider::ShowBanner() { Record("ShowBanner()"); }

void SimulatedAdProvider::ShowInterstitial(InterstitialTypes interstitialType) {
  Record("ShowInterstitial(" + ToString(interstitialType) + ")");
}

void SimulatedAdProvider::ShowRewarded(AdRewardType rewardType) {
  Record("ShowRewarded(" + ToString(rewardType) + ")");
  if (pending_) {
    world_.log().Info("advertisement: the rewarded " + ToString(*pending_) +
                      " request is replaced by a newer one and grants nothing");
  }
  pending_ = rewardType;
  if (!world_.scene().FindObjectOfType<PublisherSdkUpdater>()) {
    world_.log().Warning(
        "advertisement: the scene has no PublisherSdkUpdater to give the SDK its frames; no "
        "rewarded request is ever settled");
  }
  if (mode_ == Mode::kPanel) {
    panel_.reset();  // the replaced request's panel goes before the new one is built
    secondsLeft_ = kPanelSeconds;
    panel_ = std::make_unique<AdvertisementPanel>(world_.scene(), secondsLeft_);
  } else if (!asked_) {
    // Logged only when no outcome was stored beforehand; with one stored, the next Update settles
    // this request without further input.
    world_.log().Info("advertisement: the rewarded " + ToString(rewardType) +
                      " request waits for its outcome (console: ad watch, or ad fail)");
  }
}

void SimulatedAdProvider::RaiseAdOfferEvent(AdRewardType rewardType) {
  Record("RaiseAdOfferEvent(" + ToString(rewardType) + ")");
}

void SimulatedAdProvider::RaiseLevelStartEvent(const std::string& level_id, bool measureFPS,
                                               const std::string& skin,
                                               const std::string& gameType) {
  // Quoting keeps a comma or quote inside a caller's text from reading as the start of another
  // argument.
  Record("RaiseLevelStartEvent(" + Quoted(level_id) + "," + ToText(measureFPS) + "," +
         Quoted(skin) + "," + Quoted(gameType) + ")");
}

void SimulatedAdProvider::RaiseLevelFinishedEvent(const std::string& level_id,
                                                  LevelFinishedResult result,
                                                  const std::string& reason,
                                                  const std::string& enemy,
                                                  const std::string& gameType) {
  Record("RaiseLevelFinishedEvent(" + Quoted(level_id) + "," + ToString(result) + "," +
         Quoted(reason) + "," + Quoted(enemy) + "," + Quoted(gameType) + ")");
}

void SimulatedAdProvider::RaiseUnlockEvent(const std::string& content_id,
                                           ChangeCondition unlockCondition) {
  Record("RaiseUnlockEvent(" + Quoted(content_id) + "," + ToString(unlockCondition) + ")");
}

void SimulatedAdProvider::RaiseUpgradeEvent(const std::string& content_id, int level,
                                            ChangeCondition upgradeCondition) {
  Record("RaiseUpgradeEvent(" + Quoted(content_id) + "," + std::to_string(level) + "," +
         ToString(upgradeCondition) + ")");
}

void SimulatedAdProvider::Update(float unscaledDeltaTime) {
  if (mode_ == Mode::kPanel) {
    SettlePanel(unscaledDeltaTime);
  } else {
    SettleAsked();
  }
}

// Overwrites an outcome not yet used, so watch followed by fail leaves fail. It stays stored
// across frames until a request uses it.
void SimulatedAdProvider::Ask(Outcome outcome) { asked_ = outcome; }

std::optional<AdRewardType> SimulatedAdProvider::pending() const { return pending_; }

std::vector<std::string> SimulatedAdProvider::calls() const {
  std::vector<std::string> oldestFirst;
  oldestFirst.reserve(callCount_);
  // Until the ring is full the oldest call is in slot 0; after that it is in the slot to be
  // overwritten next. After 52 calls nextCall_ is 2, so the copy runs from slot 2 to 49, then 0
  // and 1.
  const std::size_t oldest = callCount_ < kRecordedCalls ? 0 : nextCall_;
  for (std::size_t i = 0; i < callCount_; ++i) {
    oldestFirst.push_back(calls_[(oldest + i) % kRecordedCalls]);
  }
  return oldestFirst;
}

void SimulatedAdProvider::Record(std::string call) {
  // A ring: the newest call takes the oldest's slot, so a call costs the same after an hour.
  calls_[nextCall_] = std::move(call);
  nextCall_ = (nextCall_ + 1) % kRecordedCalls;
  callCount_ = std::min(callCount_ + 1, kRecordedCalls);
}

void SimulatedAdProvider::SettleAsked() {
  // A request and an outcome may come in either order; whichever is first is kept until the other
  // arrives.
  if (!pending_ || !asked_) return;
  // The request and the outcome are emptied before the event is raised, so a ShowRewarded made in
  // response is not wiped here, and one outcome decides one request.
  const AdRewardType type = *std::exchange(pending_, std::nullopt);
  if (*std::exchange(asked_, std::nullopt) == Outcome::kWatch) {
    Reward(type);
  } else {
    world_.log().Info("advertisement: the rewarded " + ToString(type) +
                      " request failed; no reward");
  }
}

void SimulatedAdProvider::SettlePanel(float seconds) {
  if (!panel_) return;
  if (panel_->closed()) {
    // Closing is handled before this frame's time is subtracted, so a panel closed with 0.1
    // seconds left counts as closed early.
    const bool earned = secondsLeft_ <= 0.0f;
    // Holds a value whenever a panel exists: ShowRewarded sets the request before building the
    // panel, and this branch clears both.
    const AdRewardType type = *std::exchange(pending_, std::nullopt);
    panel_.reset();
    if (earned) {
      Reward(type);
    } else {
      world_.log().Info("advertisement: the rewarded " + ToString(type) +
                        " advertisement was closed early; no reward");
    }
    return;
  }
  // From here the panel just waits to be closed. Frames of 0.5 seconds bring the 5 seconds to zero
  // on the tenth; uneven frames can leave the last value slightly below zero.
  if (secondsLeft_ <= 0.0f) return;
  secondsLeft_ -= seconds;
  panel_->ShowSecondsLeft(secondsLeft_);
}

void SimulatedAdProvider::Reward(AdRewardType type) {
  world_.log().Info("advertisement: the rewarded " + ToString(type) +
                    " advertisement was watched; reward raised");
  // Only the placement and the final argument vary with the request; the other values are fixed.
  PondrelCallbacks::Rewarded::OnAdReceivedRewardEvent.Invoke(
      "simulated", AdReward{"reward", 1}, AdInfo{"simulated", ToString(type)}, type);
}

}  // namespace game
