#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_options.h"
#include "engine/console/console.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
class Application;
}

namespace app {

/// Builds the game into a fresh world; false (with a log line) when it cannot.
using GameLoader = std::function<bool(engine::World& world, engine::Console& console)>;

/// What a front end adds to a fresh world before the game loads into it.
using WorldSetup = std::function<void(engine::World& world)>;

/// The game as it ships: loads the yard, scenes/yard.json in the platform's assets folder.
bool LoadGame(engine::World& world, engine::Console& console);
std::filesystem::path GameScenePath();

/// Exit code for a bad command line, or a script or scene that cannot be read.
constexpr int kUsageExitCode = 2;
/// Exit code when the answers cannot be written (a pipe to `head` that has closed): the save
/// is flushed first.
constexpr int kOutputClosedExitCode = 3;

/// Reads one line like `std::getline`, but keeps at most `Console::kMaximumLineBytes` + 1 bytes
/// of it, skipping the rest: enough for the console to refuse it, without holding a line that
/// never ends. False at the end of input.
bool ReadConsoleLine(std::istream& in, std::string& line);

/// What the front end's platform gives the world: the application around it, and the device's
/// vibration where it has one (null: none, the world's own headless haptics).
struct PlatformServices {
  std::unique_ptr<engine::Application> application;
  std::unique_ptr<engine::Haptics> haptics;
};

/// One run of the game, whatever shows it: the save opened, the world made, the console with
/// the game's commands, the game (or `--scene`) loaded and the script read. Everything saved is
/// made durable when it ends.
class Session {
 public:
  /// Null, with the reason logged to `logSink` (standard error when empty), when the script
  /// cannot be read or the game cannot be loaded. `how` names the front end in the first log
  /// line ("headless run", "window"). `setUp` runs before the game (or `--scene`) loads.
  static std::unique_ptr<Session> Start(const RunOptions& options, std::string_view how,
                                        PlatformServices services, const engine::Log::Sink& logSink,
                                        const GameLoader& loadGame, const WorldSetup& setUp = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::World& world() { return world_; }
  engine::Console& console() { return console_; }

  /// How one console frame runs; by default `World::Frame` of `Console::kFrameSeconds`, ending
  /// the run when the game asks to quit.
  void SetFrameRunner(engine::Console::FrameRunner runFrame) { runFrame_ = std::move(runFrame); }
  /// The default frame: false once the game has asked to quit.
  bool RunWorldFrame();

  /// Runs the script's lines until their end or the run stops, answering on `answers`; a bad
  /// line is also logged with its line number.
  void RunScript(std::ostream& answers);
  /// Answers one line on `answers`, flushed. When that write fails the save is flushed, one
  /// line logged, and the run stops.
  std::optional<std::string> Answer(std::string_view line, std::ostream& answers);
  /// The console finished, or an answer could not be written.
  bool stopped() const { return console_.finished() || outputClosed_; }
  bool outputClosed() const { return outputClosed_; }

 private:
  Session(engine::WorldOptions worldOptions, std::vector<std::string> script,
          std::optional<std::filesystem::path> scriptPath);

  engine::World world_;
  engine::Console::FrameRunner runFrame_;
  engine::Console console_;
  std::vector<std::string> script_;
  std::optional<std::filesystem::path> scriptPath_;
  bool outputClosed_ = false;
};

}  // namespace app
