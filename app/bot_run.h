#pragma once

#include <iosfwd>
#include <memory>

#include "app/bot/bot.h"
#include "app/run_options.h"

namespace app {

class BalanceReport;
class Session;

/// A run of `--bot`: the bot, and the report it fills when `--report` asks for one.
class BotRun {
 public:
  /// How long the bot plays headless when `--seconds` does not say: a simulated day.
  static constexpr float kDefaultSeconds = 24.0f * 60.0f * 60.0f;

  /// The bot starts on the world as it is now; milestones go to `milestones`.
  BotRun(Session& session, const RunOptions& options, std::ostream& milestones);
  ~BotRun();
  BotRun(const BotRun&) = delete;
  BotRun& operator=(const BotRun&) = delete;

  Bot& bot() { return bot_; }
  /// Runs the console's frames for `seconds` simulated seconds (the default when 0), or until the
  /// game is played out or the run stops; then the summary line and the report.
  void Play(float seconds);
  /// The summary line, and the report if one was asked for.
  void Finish();

 private:
  Session& session_;
  const RunOptions& options_;
  std::ostream& milestones_;
  std::unique_ptr<BalanceReport> report_;
  Bot bot_;
};

}  // namespace app
