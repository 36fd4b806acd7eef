/*
 * Plays a session with the bot and closes the run with a summary line and, if asked for, a report.
 * `Play` drives the console's frames itself and ends in `Finish`; a caller that draws its own
 * frames feeds the bot directly and calls `Finish` when done. The session, options and milestone
 * stream are held by reference, so they must outlive the run.
 */
#include "app/bot_run.h"

#include <cmath>
#include <ostream>
#include <string>

#include "app/bot/balance_report.h"
#include "app/session.h"
#include "engine/console/console.h"

namespace app {
namespace {

/// Simulated seconds played between two checks whether anything is left to buy.
constexpr float kCheckSeconds = 1.0f;

// Null without a report path; the bot then gets a null report and `Finish` stops after the summary
// line.
std::unique_ptr<BalanceReport> MakeReport(const RunOptions& options) {
  return options.report ? std::make_unique<BalanceReport>() : nullptr;
}

BotOptions MakeBotOptions(Session& session, const RunOptions& options) {
  BotOptions bot;
  bot.watchAds = options.botAds;
  // Headless no panel plays the advertisement: the console's command sees it through.
  if (options.headless) bot.watchHeadless = [&session] { session.console().Execute("ad watch"); };
  return bot;
}

}  // namespace

// `report_` must be declared before `bot_`, because members initialise in declaration order and
// the bot takes `report_.get()`.
BotRun::BotRun(Session& session, const RunOptions& options, std::ostream& milestones)
    : session_(session),
      options_(options),
      milestones_(milestones),
      report_(MakeReport(options)),
      bot_(session.world(), milestones, report_.get(), MakeBotOptions(session, options)) {
  // The callback holds `this`, so the console's state may be asked for only while this object
  // lives.
  session.console().AddStateProvider(
      [this](nlohmann::ordered_json& state) { state["bot"] = bot_.State(); });
}

// Defined here, where `BalanceReport` is complete, as the `unique_ptr` needs to delete it.
BotRun::~BotRun() = default;

void BotRun::Play(float seconds) {
  const float total = seconds > 0.0f ? seconds : kDefaultSeconds;
  const auto framesPerCheck =
      static_cast<std::uint64_t>(std::llround(kCheckSeconds * engine::Console::kFramesPerSecond));
  const auto frames =
      static_cast<std::uint64_t>(std::llround(double{total} * engine::Console::kFramesPerSecond));
  engine::Console& console = session_.console();
  for (std::uint64_t played = 0; played < frames && !session_.stopped(); played += framesPerCheck) {
    // An explicit duration is played in full; only the default length ends early once the game is
    // played out.
    if (seconds <= 0.0f && bot_.playedOut()) break;
    // The last batch shrinks to what remains; the loop condition keeps `played` below `frames`, so
    // the subtraction cannot wrap.
    console.RunFrames(std::min(framesPerCheck, frames - played));
  }
  Finish();
}

void BotRun::Finish() {
  milestones_ << bot_.Summary() << '\n' << std::flush;
  if (!report_) return;
  std::string error;
  if (!report_->Write(*options_.report, error)) {
    session_.world().log().Error("the bot's report: " + error);
  } else {
    session_.world().log().Info("the bot's report is in " + options_.report->string());
  }
}

}  // namespace app
