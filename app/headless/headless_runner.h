#pragma once

#include <iosfwd>

#include "app/run_options.h"
#include "app/session.h"
#include "engine/core/log.h"

namespace app {

/// Runs the game without a window: the game (or `options.scene`) loaded, the script's commands,
/// then `options.seconds` of free running, then `commands` until `quit`, their end, or the game
/// asking to quit. Every answer is one line on `answers`, flushed; the diagnostic log goes to
/// `logSink` (standard error when empty). Everything saved is made durable before it returns.
/// Returns the process exit code.
int RunHeadless(const RunOptions& options, std::istream& commands, std::ostream& answers,
                const engine::Log::Sink& logSink = {}, const GameLoader& loadGame = LoadGame);

}  // namespace app
