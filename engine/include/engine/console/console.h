#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class World;

/// The automation console: one command per line, one answer per command. Tests, scripts, the
/// bot and page scripts drive the game through it, using only what a player has.
///
/// A line is a command name and its arguments, separated by spaces or tabs. Blank lines and lines
/// whose first non-blank character is `#` get no answer. Every other line gets exactly one: a
/// JSON value where the command reports something, `ok` where it does not, or `error: ...`. A bad
/// line never ends the run.
///
/// Commands are registered by name with the kinds of their arguments; the console checks the
/// count and parses the numbers before a handler runs, so handlers only see good values:
///
///   console.Register("teleport", {{"X", Console::kNumber}, {"Z", Console::kNumber}},
///                    "puts the player at (X, 0, Z)", [&](const Console::Arguments& args) {
///                      player.Teleport(args.number(0), args.number(1));
///                      return std::string(Console::kOk);
///                    });
class Console {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;
  /// Longest `wait`, in simulated seconds (about eleven days): a typo such as `wait 1e12` must
  /// not hang the run.
  static constexpr float kMaximumWaitSeconds = 1'000'000.0f;
  static constexpr std::uint64_t kMaximumFrames =
      static_cast<std::uint64_t>(kMaximumWaitSeconds) * kFramesPerSecond;
  static constexpr std::string_view kOk = "ok";
  /// Longest line the console runs, in bytes: a pasted file or a runaway generator gets one
  /// error instead of being held in memory whole. Readers keep at most one byte more.
  static constexpr std::size_t kMaximumLineBytes = 64 * 1024;

  enum ArgumentKind {
    kNumber,  // finite, within float range; "nan", "inf" and "1e99" are refused
    kCount,   // a whole number >= 0, digits only
    kWord,    // any text without spaces
    kText,    // the rest of the line, inner spaces kept ("Canvas/Shop Window/Buy"); last only
    kRest,    // the rest of the line, which may be empty; last only
  };
  struct Parameter {
    std::string name;  // as shown in usage lines: "X", "PATH"
    ArgumentKind kind;
  };

  /// The arguments of one line, already checked against the command's parameters.
  class Arguments {
   public:
    float number(std::size_t index) const;
    std::uint64_t count(std::size_t index) const;
    /// A `kWord`, `kText` or `kRest` argument.
    const std::string& text(std::size_t index) const;
    std::size_t size() const { return values_.size(); }

   private:
    friend class Console;
    std::vector<std::variant<float, std::uint64_t, std::string>> values_;
  };

  /// Returns the answer line: `kOk`, a JSON dump, or `Error(...)`.
  using Handler = std::function<std::string(const Arguments&)>;
  /// Adds fields to the `state` answer.
  using StateProvider = std::function<void(nlohmann::ordered_json& state)>;
  /// Runs one frame of `kFrameSeconds`; false once the run must end (the game asked to quit).
  using FrameRunner = std::function<bool()>;

  /// `runFrame` lets the runner hold real time; by default a frame is `World::Frame` and the run
  /// ends when the application asks to quit. `world` outlives the console.
  explicit Console(World& world, FrameRunner runFrame = {});

  /// Adds a command. Names are unique; a `kText` or `kRest` parameter may only come last.
  void Register(std::string name, std::vector<Parameter> parameters, std::string summary,
                Handler handler);
  /// Providers fill the `state` object in the order they were added; the console's own come
  /// first: `time` (game seconds), `frame`, `objects`.
  void AddStateProvider(StateProvider provider);

  /// Answers one line, or nothing for a blank or comment line.
  std::optional<std::string> Execute(std::string_view line);

  /// Runs up to `frames` frames, fewer if the run ends; returns how many ran.
  std::uint64_t RunFrames(std::uint64_t frames);
  /// `quit` was given, or the game asked to quit.
  bool finished() const;

  nlohmann::ordered_json State() const;
  World& world() const { return world_; }

  /// "error: " + `message`.
  static std::string Error(std::string_view message);
  /// One line of JSON; text that is not UTF-8 is replaced rather than failing the answer.
  static std::string Dump(const nlohmann::ordered_json& value);

 private:
  struct Command {
    std::vector<Parameter> parameters;
    std::string summary;
    Handler handler;
  };

  void RegisterBuiltIns();
  std::string Usage(const std::string& name, const Command& command) const;
  std::string Run(std::string_view name, std::string_view rest);

  World& world_;
  FrameRunner runFrame_;
  std::map<std::string, Command, std::less<>> commands_;
  std::vector<std::string> order_;  // registration order, for `help`
  std::vector<StateProvider> stateProviders_;
  bool quit_ = false;
  bool runEnded_ = false;  // a frame reported that the game asked to quit
};

/// The value to put in JSON for a saved float: the double nearest to the float's shortest
/// decimal form, so 0.1f reads 0.1, not 0.10000000149011612.
double ShortestDecimal(float value);

}  // namespace engine
