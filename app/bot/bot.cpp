#include "app/bot/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/bot/balance_report.h"
#include "engine/console/console.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/monetisation/simulated_ad_provider.h"

namespace app {
namespace {

/// Clicks the button on `object` as a tap on the screen does; false when it takes no clicks.
bool Press(engine::GameObject* object) {
  engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  return button && button->Click();
}

bool PressFirst(const std::vector<engine::GameObject*>& buttons) {
  return std::any_of(buttons.begin(), buttons.end(), Press);
}

/// The machine a purchase built, for the report's bars; -1 for anything else.
int MachineOf(const std::string& what) {
  constexpr std::string_view kMachine = "machine ";
  if (!what.starts_with(kMachine) || what.find("upgrade") != std::string::npos) return -1;
  return std::atoi(what.c_str() + kMachine.size());
}

/// The count kept under `what`; 0 for what was not there. Looked for at `index` first, where it
/// stands while the yard's list keeps its shape.
int CountOf(const std::vector<std::pair<std::string, int>>& counts, std::size_t index,
            const std::string& what) {
  if (index < counts.size() && counts[index].first == what) return counts[index].second;
  for (const auto& entry : counts) {
    if (entry.first == what) return entry.second;
  }
  return 0;
}

}  // namespace

Bot::Bot(engine::World& world, std::ostream& milestones, BalanceReport* report, BotOptions options)
    : world_(world),
      milestones_(milestones),
      report_(report),
      options_(std::move(options)),
      view_(world),
      walker_(world) {
  view_.ReadProgress(progress_);
}

void Bot::Frame(float deltaTime) {
  time_ += deltaTime;
  sinceThink_ += deltaTime;
  if (sinceThink_ >= kThinkSeconds) {
    sinceThink_ = 0.0f;
    Think();
  }
  sinceSample_ += deltaTime;
  if (report_ && sinceSample_ >= kSampleSeconds) {
    sinceSample_ = 0.0f;
    report_->Sample(time_, view_.money(), view_.level());
  }
  const std::optional<glm::vec3> player = view_.player();
  world_.input().SetJoystick(player ? walker_.Steer(*player, deltaTime) : glm::vec2(0.0f));
}

void Bot::Think() {
  ReportProgress();
  if (report_) NotePrices();
  if (WatchAdvertisement() || AnswerWindows()) {
    walker_.Stop();
    return;
  }
  // A pad takes coins from whoever steps on it: once paid, or stood on too long, step off so
  // that the next purchase there starts afresh.
  if (errand_ && errand_->purchase && walker_.arrived()) {
    standing_ += kThinkSeconds;
    if (standing_ >= kStandSeconds) offPadUntil_ = time_ + kOffPadSeconds;
  } else {
    standing_ = 0.0f;
  }
  // A place hands one box after another to whoever stands on it, but only to the carrier it saw
  // come last: when a worker has passed, the stack stops growing and the bot goes on.
  const int carried = static_cast<int>(view_.carriedBoxes().size());
  if (errand_ && errand_->why == kFillingUp && carried == carriedBefore_) {
    waiting_ += kThinkSeconds;
    if (waiting_ >= kBoxWaitSeconds) offPlaceUntil_ = time_ + kOffPadSeconds;
  } else {
    waiting_ = 0.0f;
  }
  carriedBefore_ = carried;
  errand_ = ChooseErrand(
      view_,
      {time_ >= offPadUntil_, time_ >= offPlaceUntil_, time_ - lastPurchase_, options_.watchAds},
      errand_);
  if (errand_) {
    walker_.SetAvoid(view_.floorStops());
    walker_.SetDestination(errand_->where);
  } else {
    walker_.Stop();
  }
}

bool Bot::AnswerWindows() {
  const std::vector<engine::GameObject*> open = view_.openWindows();
  // A window that has closed may open again later, to be answered afresh.
  std::erase_if(answered_, [&open](const void* window) {
    return std::find(open.begin(), open.end(), window) == open.end();
  });
  for (engine::GameObject* window : open) {
    if (PressFirst(YardView::ButtonsIn(*window, "Collect"))) return true;
    if (options_.watchAds && PressFirst(YardView::ButtonsIn(*window, "Watch"))) return true;
    const bool answered = std::find(answered_.begin(), answered_.end(), window) != answered_.end();
    if (!answered && (PressFirst(YardView::ButtonsIn(*window, "Buy")) ||
                      PressFirst(YardView::ButtonsIn(*window, "Upgrade")))) {
      answered_.push_back(window);
      return true;
    }
    PressFirst(YardView::ButtonsIn(*window, "Close"));
  }
  return !open.empty();
}

bool Bot::WatchAdvertisement() {
  if (!options_.watchAds) return false;
  if (engine::GameObject* panel = view_.advertisementPanel()) {
    // The reward comes only once the countdown has run out: closing sooner would skip it.
    watching_ += kThinkSeconds;
    if (watching_ >= game::SimulatedAdProvider::kPanelSeconds + kPanelGraceSeconds) {
      PressFirst(YardView::ButtonsIn(*panel, "Close"));
    }
    return true;
  }
  watching_ = 0.0f;
  if (!view_.advertisementPlaying() || !options_.watchHeadless) return false;
  options_.watchHeadless();
  return true;
}

void Bot::ReportProgress() {
  std::vector<std::pair<std::string, int>>& now = progressNow_;
  view_.ReadProgress(now);
  for (std::size_t i = 0; i < now.size(); ++i) {
    const auto& [what, count] = now[i];
    if (count <= CountOf(progress_, i, what)) continue;
    const std::string bought = what == "tutorial" ? "tutorial finished" : what;
    bought_.push_back(bought);
    nlohmann::ordered_json line{{"time", engine::ShortestDecimal(static_cast<float>(time_))},
                                {"money", engine::ShortestDecimal(view_.money())},
                                {"level", view_.level() + 1},
                                {"bought", bought}};
    if (count > 1) line["count"] = count;
    offPadUntil_ = time_ + kOffPadSeconds;
    lastPurchase_ = time_;
    milestones_ << line.dump() << '\n' << std::flush;
    if (report_) {
      const auto price = prices_.find(what);
      report_->Add({time_, bought, price == prices_.end() ? 0.0 : double{price->second},
                    view_.money(), view_.level(), MachineOf(bought)});
    }
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i].second > CountOf(progress_, i, now[i].first)) prices_.erase(now[i].first);
  }
  std::swap(progress_, now);
}

void Bot::NotePrices() {
  for (const Offer& offer : view_.offers()) {
    // A pad shows what is still owed: the price is the most it has shown since the last buy.
    float& price = prices_[offer.what];
    price = std::max(price, offer.price);
  }
}

std::string Bot::Summary() const {
  nlohmann::ordered_json summary{{"time", engine::ShortestDecimal(static_cast<float>(time_))},
                                 {"money", engine::ShortestDecimal(view_.money())},
                                 {"level", view_.level() + 1},
                                 {"bought", bought_}};
  return nlohmann::ordered_json{{"summary", summary}}.dump();
}

nlohmann::ordered_json Bot::State() const {
  if (!errand_) return {{"errand", nullptr}};
  return {{"errand", errand_->why},
          {"to",
           {engine::ShortestDecimal(errand_->where.x), engine::ShortestDecimal(errand_->where.z)}},
          {"arrived", walker_.arrived()}};
}

bool Bot::playedOut() const { return view_.tutorialFinished() && view_.offers().empty(); }

}  // namespace app
