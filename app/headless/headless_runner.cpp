#include "headless/headless_runner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "game/game_types.h"
#include "headless/console.h"
#include "headless/frame_pacer.h"
#include "headless/game_commands.h"
#include "headless/scene_commands.h"
#include "native/sqlite_preference_backend.h"

namespace app {

namespace {

/// The lines of `file`, or nothing with `error` set.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file,
                                                  std::string& error) {
  std::error_code code;
  if (std::filesystem::is_directory(file, code)) {
    error = "it is a folder";
    return std::nullopt;
  }
  std::ifstream in(file);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  if (in.bad()) {
    error = "reading failed";
    return std::nullopt;
  }
  return lines;
}

/// The save to open, or null to run from memory; `where` says which, for the log.
std::unique_ptr<engine::PreferenceBackend> OpenSave(const HeadlessOptions& options,
                                                    engine::Log& log, std::string& where) {
  where = "memory, nothing kept";
  if (options.memory) return nullptr;
  std::optional<std::filesystem::path> file = options.save;
  if (!file) file = DefaultSavePath([](const char* name) { return std::getenv(name); });
  if (!file) {
    log.Warning(
        "neither XDG_DATA_HOME nor HOME is an absolute path; nothing will be saved "
        "(use --save PATH)");
    return nullptr;
  }
  where = file->string();
  return std::make_unique<platform::SqlitePreferenceBackend>(*file);
}

}  // namespace

std::filesystem::path GameScenePath() {
  // An installed game keeps its assets beside it; a build plays the source tree's.
  if (const char* assets = std::getenv("BINWRIGHT_ASSETS"); assets && *assets) {
    return std::filesystem::path(assets) / "scenes" / "yard.json";
  }
  return std::filesystem::path(BINWRIGHT_ASSETS) / "scenes" / "yard.json";
}

bool LoadGame(engine::World& world, Console&) {
  std::string error;
  if (engine::LoadSceneFile(world, GameScenePath(), error)) return true;
  world.log().Error("the yard cannot be played: " + error);
  return false;
}

int RunHeadless(const HeadlessOptions& options, std::istream& commands, std::ostream& answers,
                const engine::Log::Sink& logSink, const GameLoader& loadGame) {
  engine::Log startLog;  // the world, and its log, are not made before the script is read
  startLog.SetSink(logSink);

  std::vector<std::string> script;
  if (options.script) {
    std::string error;
    auto lines = ReadLines(*options.script, error);
    if (!lines) {
      startLog.Error("cannot read the script '" + options.script->string() + "': " + error);
      return kUsageExitCode;
    }
    script = std::move(*lines);
  }

  std::string where;
  engine::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.preferences = OpenSave(options, startLog, where);
  worldOptions.application = std::make_unique<engine::HeadlessApplication>();
  worldOptions.logSink = logSink;
  engine::World world(std::move(worldOptions));
  world.log().Info("headless run: seed " + std::to_string(options.seed) + ", save " + where +
                   (options.realtime ? ", real time" : ""));

  if (options.fresh) {
    world.prefs().DeleteAll();
    world.log().Info("--fresh: every saved key deleted");
  }

  std::optional<FramePacer> pacer;
  if (options.realtime) pacer.emplace(Console::kFrameSeconds);
  Console console(world, [&world, &pacer] {
    world.Frame(Console::kFrameSeconds);
    if (pacer) pacer->Wait();
    return !world.application().quitRequested();
  });
  AddSceneCommands(console);
  AddGameCommands(console);
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  if (options.scene) {
    std::string error;
    if (!engine::LoadSceneFile(world, *options.scene, error)) {
      world.log().Error("the scene cannot be played: " + error);
      return kUsageExitCode;
    }
  } else if (loadGame && !loadGame(world, console)) {
    return kUsageExitCode;
  }

  const auto answer = [&](std::string_view line) -> std::optional<std::string> {
    std::optional<std::string> reply = console.Execute(line);
    if (reply) answers << *reply << '\n' << std::flush;
    return reply;
  };

  for (std::size_t i = 0; i < script.size() && !console.finished(); ++i) {
    const std::optional<std::string> reply = answer(script[i]);
    if (reply && reply->starts_with("error:")) {
      // The answer alone does not say where the bad line is.
      world.log().Warning(options.script->string() + ":" + std::to_string(i + 1) + ": " + *reply);
    }
  }
  if (!console.finished()) {
    console.RunFrames(static_cast<std::uint64_t>(
        std::llround(double{options.seconds} * Console::kFramesPerSecond)));
  }
  for (std::string line; !console.finished() && std::getline(commands, line);) answer(line);

  if (world.application().quitRequested()) world.log().Info("the game asked to quit");
  world.Pause();
  return 0;
}

}  // namespace app
