#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bot/errand.h"
#include "app/bot/stick_walker.h"
#include "app/bot/yard_view.h"

namespace engine {
class World;
}

namespace app {

class BalanceReport;

/// What the bot may do beyond the stick and the buttons of the game.
struct BotOptions {
  /// Watch rewarded advertisements: press their offers' "Watch" and sit them out.
  bool watchAds = false;
  /// Headless, where no panel plays them: sees an advertisement through (the console's
  /// `ad watch`).
  std::function<void()> watchHeadless;
};

/// A player that plays by itself with what a person has: it looks at the yard, holds the stick
/// and presses the buttons on the screen. It calls no game code and never watches a rewarded
/// advertisement unless told it may. Each purchase, and the tutorial's finish, is reported as
/// one line of JSON.
class Bot {
 public:
  /// Seconds between two looks at the yard; the stick is steered every frame between them.
  static constexpr float kThinkSeconds = 0.25f;
  /// Seconds between two money samples for the report.
  static constexpr float kSampleSeconds = 1.0f;
  /// Seconds stood on a pad before the bot steps off it, and seconds it then keeps off pads.
  static constexpr float kStandSeconds = 3.0f;
  static constexpr float kOffPadSeconds = 2.0f;
  /// Seconds on a place without a box handed before the bot stops waiting there.
  static constexpr float kBoxWaitSeconds = 1.0f;

  /// Seconds past an advertisement panel's countdown before the bot closes it.
  static constexpr float kPanelGraceSeconds = 0.5f;

  /// `milestones` gets the JSON lines; `report`, when given, every purchase and money sample.
  Bot(engine::World& world, std::ostream& milestones, BalanceReport* report = nullptr,
      BotOptions options = {});

  /// Looks, decides and steers for the frame about to run, `deltaTime` seconds long.
  void Frame(float deltaTime);
  /// The run's totals as one JSON line: time, money, level and what was bought.
  std::string Summary() const;
  /// Nothing on sale any more and the tutorial done: the game is played out.
  bool playedOut() const;
  /// What the bot is doing, for the console's `state`: {"errand", "to": [x, z], "arrived"}.
  nlohmann::ordered_json State() const;

 private:
  void Think();
  /// Presses what an open window offers; true while a window is open.
  bool AnswerWindows();
  /// Sits out an advertisement that plays; true while one does.
  bool WatchAdvertisement();
  void ReportProgress();
  /// Keeps the price of everything on sale, for the report's purchases.
  void NotePrices();

  engine::World& world_;
  std::ostream& milestones_;
  BalanceReport* report_;
  BotOptions options_;
  float watching_ = 0.0f;
  YardView view_;
  StickWalker walker_;
  std::optional<Errand> errand_;
  std::vector<std::pair<std::string, int>> progress_;
  /// This look's counts, written over the look before last's to reuse their names.
  std::vector<std::pair<std::string, int>> progressNow_;
  std::vector<std::string> bought_;
  std::map<std::string, float> prices_;
  /// Windows already answered with a purchase since they opened.
  std::vector<const void*> answered_;
  double time_ = 0.0;
  float sinceThink_ = kThinkSeconds;
  float sinceSample_ = kSampleSeconds;
  float standing_ = 0.0f;
  double offPadUntil_ = 0.0;
  double lastPurchase_ = 0.0;
  float waiting_ = 0.0f;
  int carriedBefore_ = 0;
  double offPlaceUntil_ = 0.0;
};

}  // namespace app
