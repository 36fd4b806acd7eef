/*
 * Carries a session through its stages without a window: the script, then the bot or a stretch of
 * free running, then console lines until the session stops or the input ends. The frame runner
 * installed before the script wraps the world's frames with the bot and the pacing. Each later
 * stage is entered only if the session has not stopped.
 */
#include "app/headless/headless_runner.h"

#include <unistd.h>

#include <cmath>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/application_identity.h"
#include "app/bot_run.h"
#include "app/headless/frame_pacer.h"
#include "engine/console/console.h"
#include "engine/core/application.h"

namespace app {

namespace {

/// Someone typing, not a pipe or a file: they are told where the console is.
bool FromTerminal(const std::istream& commands) {
  return &commands == &std::cin && isatty(STDIN_FILENO) == 1;
}

}  // namespace

int RunHeadless(const RunOptions& options, std::istream& commands, std::ostream& answers,
                const engine::Log::Sink& logSink, const GameLoader& loadGame) {
  const std::unique_ptr<Session> session =
      Session::Start(options, "headless run", {MakeApplication(), nullptr}, logSink, loadGame);
  if (!session) return kUsageExitCode;

  std::optional<FramePacer> pacer;
  if (options.realtime) pacer.emplace(engine::Console::kFrameSeconds);
  std::optional<BotRun> bot;
  // Captures `pacer` and `bot` by reference, so a bot created after the script joins in without a
  // new runner. Until then the script's frames run without it.
  session->SetFrameRunner([&session, &pacer, &bot] {
    if (bot) bot->bot().Frame(engine::Console::kFrameSeconds);
    const bool goOn = session->RunWorldFrame();
    if (pacer) pacer->Wait();
    return goOn;
  });
  engine::Console& console = session->console();
  session->RunScript(answers);
  // The bot takes over once the script has set the game up.
  if (options.bot && !session->stopped()) bot.emplace(*session, options, answers);
  if (bot) {
    bot->Play(options.seconds);
  } else if (!session->stopped()) {
    // Rounded to the nearest frame, as truncating a product just under a whole number would lose
    // one.
    console.RunFrames(static_cast<std::uint64_t>(
        std::llround(double{options.seconds} * engine::Console::kFramesPerSecond)));
  }
  if (!session->stopped() && FromTerminal(commands)) {
    session->world().log().Info(
        "type console commands here, one per line: help lists them, quit ends");
  }
  for (std::string line; !session->stopped() && ReadConsoleLine(commands, line);) {
    session->Answer(line, answers);
  }
  return session->outputClosed() ? kOutputClosedExitCode : 0;
}

}  // namespace app
