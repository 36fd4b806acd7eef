#pragma once

#include <functional>
#include <iosfwd>

#include "engine/core/log.h"
#include "headless/headless_options.h"

namespace engine {
class World;
}

namespace app {

class Console;

/// Builds the game into a fresh world; false (with a log line) when it cannot.
using GameLoader = std::function<bool(engine::World& world, Console& console)>;

/// The game as it ships: loads the yard, assets/scenes/yard.json (or $BINWRIGHT_ASSETS/scenes).
bool LoadGame(engine::World& world, Console& console);
std::filesystem::path GameScenePath();

/// Exit code for a bad command line, or a script or scene that cannot be read.
constexpr int kUsageExitCode = 2;

/// Runs the game without a window: the game (or `options.scene`) loaded, the script's commands,
/// then `options.seconds` of free running, then `commands` until `quit`, their end, or the game
/// asking to quit. Every answer is one line on `answers`, flushed; the diagnostic log goes to
/// `logSink` (standard error when empty). Everything saved is made durable before it returns.
/// Returns the process exit code.
int RunHeadless(const HeadlessOptions& options, std::istream& commands, std::ostream& answers,
                const engine::Log::Sink& logSink = {}, const GameLoader& loadGame = LoadGame);

}  // namespace app
