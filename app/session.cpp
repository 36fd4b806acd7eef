#include "app/session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <utility>

#include "engine/console/scene_commands.h"
#include "engine/core/application.h"
#include "engine/core/c_file.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "game/game_console.h"
#include "game/game_types.h"
#include "platform/storage.h"

namespace app {

namespace {

/// One console line from `next` (a character each call, EOF at the end), as `ReadConsoleLine`
/// takes it; false at once at the end of input.
template <class Next>
bool TakeConsoleLine(Next next, std::string& line) {
  line.clear();
  bool any = false;
  for (int c = next(); c != EOF; c = next()) {
    any = true;
    if (c == '\n') return true;
    if (line.size() <= engine::Console::kMaximumLineBytes) line.push_back(static_cast<char>(c));
  }
  return any;
}

/// The lines of `file`, or nothing with `error` set.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file,
                                                  std::string& error) {
  std::error_code code;
  if (std::filesystem::is_directory(file, code)) {
    error = "it is a folder";
    return std::nullopt;
  }
  const engine::CFile in = engine::OpenCFile(file, "r");
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  const auto next = [&in] { return std::getc(in.get()); };
  for (std::string line; TakeConsoleLine(next, line);) lines.push_back(std::move(line));
  if (std::ferror(in.get())) {
    error = "reading failed";
    return std::nullopt;
  }
  return lines;
}

/// The save to open, or null to run from memory; `file` is the save's path when there is one.
std::unique_ptr<engine::PreferenceBackend> OpenSave(const RunOptions& options, engine::Log& log,
                                                    std::optional<std::filesystem::path>& file) {
  // `file` stays empty on this path, so `Start` opens no analytics and logs the save as memory.
  if (options.memory) return nullptr;
  file = options.save;
  if (!file) file = DefaultSavePath([](const char* name) { return std::getenv(name); });
  if (!file) {
    log.Warning(
        "neither XDG_DATA_HOME nor HOME is an absolute path; nothing will be saved "
        "(use --save PATH)");
    return nullptr;
  }
  // `file` stays set even when this yields no usable save, which is why `Start` also asks
  // `keepsAcrossRuns()` before naming the path.
  return platform::OpenSave(*file, log);
}

}  // namespace

bool ReadConsoleLine(std::istream& in, std::string& line) {
  line.clear();
  std::istream::sentry ready(in, /*noskipws=*/true);
  if (!ready) return false;
  std::streambuf& buffer = *in.rdbuf();
  bool ended = false;
  const bool any = TakeConsoleLine(
      [&buffer, &ended] {
        const int c = buffer.sbumpc();
        ended = c == std::char_traits<char>::eof();
        return c;
      },
      line);
  if (ended) in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
  return any;
}

std::filesystem::path GameScenePath() { return platform::AssetsFolder() / "scenes" / "yard.json"; }

bool LoadGame(engine::World& world, engine::Console&) {
  std::string error;
  if (engine::LoadSceneFile(world, GameScenePath(), error)) return true;
  world.log().Error("the yard cannot be played: " + error);
  return false;
}

std::unique_ptr<Session> Session::Start(const RunOptions& options, std::string_view how,
                                        PlatformServices services, const engine::Log::Sink& logSink,
                                        const GameLoader& loadGame, const WorldSetup& setUp) {
  engine::Log startLog;  // the world, and its log, are not made before the script is read
  startLog.SetSink(logSink);

  std::vector<std::string> script;
  if (options.script) {
    std::string error;
    auto lines = ReadLines(*options.script, error);
    if (!lines) {
      startLog.Error("cannot read the script '" + options.script->string() + "': " + error);
      return nullptr;
    }
    script = std::move(*lines);
  }

  engine::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  std::optional<std::filesystem::path> saveFile;
  worldOptions.preferences = OpenSave(options, startLog, saveFile);
  // Events go beside the save even when another copy holds it: a line each, appended.
  if (saveFile) worldOptions.analytics = platform::OpenAnalytics(*saveFile);
  worldOptions.application = std::move(services.application);
  worldOptions.haptics = std::move(services.haptics);
  worldOptions.logSink = logSink;
  std::unique_ptr<Session> session(
      new Session(std::move(worldOptions), std::move(script), options.script));
  engine::World& world = session->world_;
  // A save that could not be opened, or that another copy of the game holds, said why above.
  const std::string where =
      saveFile && world.prefs().keepsAcrossRuns() ? saveFile->string() : "memory, nothing kept";
  world.log().Info(std::string(how) + ": seed " + std::to_string(options.seed) + ", save " + where +
                   (options.realtime ? ", real time" : ""));
  if (options.fresh) {
    world.prefs().DeleteAll();
    world.log().Info("--fresh: every saved key deleted");
  }

  engine::AddSceneCommands(session->console_);
  game::AddGameConsole(session->console_);
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  if (setUp) setUp(world);
  if (options.scene) {
    std::string error;
    if (!engine::LoadSceneFile(world, *options.scene, error)) {
      world.log().Error("the scene cannot be played: " + error);
      return nullptr;
    }
  } else if (loadGame && !loadGame(world, session->console_)) {
    return nullptr;
  }
  return session;
}

// The console's callback looks up `runFrame_` at each call, so `SetFrameRunner` takes effect after
// construction. Both callbacks hold `this`, so a session must stay at one address.
Session::Session(engine::WorldOptions worldOptions, std::vector<std::string> script,
                 std::optional<std::filesystem::path> scriptPath)
    : world_(std::move(worldOptions)),
      runFrame_([this] { return RunWorldFrame(); }),
      console_(world_, [this] { return runFrame_(); }),
      script_(std::move(script)),
      scriptPath_(std::move(scriptPath)) {}

Session::~Session() {
  if (world_.application().quitRequested()) world_.log().Info("the game asked to quit");
  // Runs while `world_` and its log are still alive, since members are destroyed after this body.
  world_.Pause();
}

// The quit request is tested after the frame, so the frame that asks to quit still runs to its
// end.
bool Session::RunWorldFrame() {
  world_.Frame(engine::Console::kFrameSeconds);
  return !world_.application().quitRequested();
}

std::optional<std::string> Session::Answer(std::string_view line, std::ostream& answers) {
  std::optional<std::string> reply = console_.Execute(line);
  // The flush is part of the tested expression, so a failed write shows at this line and not some
  // answers later.
  if (reply && !(answers << *reply << '\n' << std::flush)) {
    // Whoever read the answers has gone; the game must not go on unseen, nor lose its save.
    outputClosed_ = true;
    world_.Pause();
    world_.log().Error("standard output is closed; saved and stopping");
  }
  return reply;
}

void Session::RunScript(std::ostream& answers) {
  // An error reply does not end the script, but a stop does, before the next line runs.
  // `scriptPath_` can be dereferenced below because `script_` has lines only when a script was
  // given.
  for (std::size_t i = 0; i < script_.size() && !stopped(); ++i) {
    const std::optional<std::string> reply = Answer(script_[i], answers);
    if (reply && reply->starts_with("error:")) {
      // The answer alone does not say where the bad line is.
      world_.log().Warning(scriptPath_->string() + ":" + std::to_string(i + 1) + ": " + *reply);
    }
  }
}

}  // namespace app
