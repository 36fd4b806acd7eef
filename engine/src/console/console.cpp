/*
 * Turns a line of text into a command call and a text answer. Execute trims the line, cuts off the
 * command name and passes the rest to Run, which checks the number of words, converts them to the
 * kinds the command declared and calls its handler. Handlers that advance the game go through
 * RunFrames, which runs nothing more once the run is finished. Other code extends the console
 * through Register and through AddStateProvider, whose providers each add their part to the
 * `state` answer.
 */
#include "engine/console/console.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <system_error>

#include "engine/core/charconv.h"
#include "engine/core/quote.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs_console.h"

namespace engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

/// Cuts the first word off `text` (which starts with no blank) and returns it.
std::string_view TakeWord(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  std::string_view word = text.substr(0, end);
  // Trimming here lets the next call start right at a word: "a  b" yields "a" and leaves "b".
  text = Trim(text.substr(end));
  return word;
}

// Works on its own copy of the view, so the caller's text stays whole. The text must not start
// with a blank: " a" counts as 2, the first word being empty.
std::size_t CountWords(std::string_view text) {
  std::size_t words = 0;
  while (!text.empty()) {
    TakeWord(text);
    ++words;
  }
  return words;
}

// Null unless the whole word is one finite number, so "1.5x" is refused rather than read as 1.5.
// In "+-1" the plus is left on, which makes the parse fail; without it the word would pass as -1.
std::optional<float> ParseNumber(std::string_view word) {
  // from_chars takes no leading '+', but people write "+1".
  if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
  float value = 0.0f;
  const auto [end, error] = chars::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;  // "nan" and "inf" parse, but steer nothing
  return value;
}

// Parsing into an unsigned type refuses "-1", and a value too large for 64 bits comes back as an
// error instead of wrapping round.
std::optional<std::uint64_t> ParseCount(std::string_view word) {
  std::uint64_t value = 0;
  const auto [end, error] = chars::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

/// The `prefs` answer, written key by key: a JSON object built first would look each of a
/// million keys up among those before it.
std::string PrefsAnswer(const PreferenceMap& entries) {
  std::string answer = "{";
  for (const auto& [key, value] : entries) {
    // More than the opening brace means that an entry has been written already.
    if (answer.size() > 1) answer += ',';
    // Dumping the key adds the quotes and escapes whatever JSON does not allow in a string.
    answer += Console::Dump(key);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
      answer += R"(:{"type":"int","value":)" + std::to_string(*integer);
    } else {
      answer +=
          R"(:{"type":"float","value":)" + Console::Dump(ShortestDecimal(std::get<float>(value)));
    }
    answer += '}';
  }
  answer += '}';
  return answer;
}

}  // namespace

// Gives the double that prints as briefly as the float does. Widening 0.1f directly gives
// 0.10000000149..., and JSON would show all those digits; writing the float as "0.1" and reading
// that back as a double gives plain 0.1.
double ShortestDecimal(float value) {
  if (!std::isfinite(value)) return value;
  char buffer[32];
  const auto [end, error] = chars::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return value;
  double shortest = value;
  chars::from_chars(buffer, end, shortest);
  return shortest;
}

// With asserts compiled out, asking for the wrong kind still throws from std::get, and Execute
// turns the exception into an error answer.
float Console::Arguments::number(std::size_t index) const {
  assert(index < values_.size() && std::holds_alternative<float>(values_[index]) &&
         "Arguments::number: that parameter is not a kNumber");
  return std::get<float>(values_[index]);
}

std::uint64_t Console::Arguments::count(std::size_t index) const {
  assert(index < values_.size() && std::holds_alternative<std::uint64_t>(values_[index]) &&
         "Arguments::count: that parameter is not a kCount");
  return std::get<std::uint64_t>(values_[index]);
}

const std::string& Console::Arguments::text(std::size_t index) const {
  assert(index < values_.size() && std::holds_alternative<std::string>(values_[index]) &&
         "Arguments::text: that parameter is not a kWord or kText");
  return std::get<std::string>(values_[index]);
}

Console::Console(World& world, FrameRunner runFrame)
    : world_(world), runFrame_(std::move(runFrame)) {
  // Without a runner of the caller's, each frame is one fixed step. As with any runner, a result
  // of false means the run is over.
  if (!runFrame_) {
    runFrame_ = [&world] {
      world.Frame(kFrameSeconds);
      return !world.application().quitRequested();
    };
  }
  RegisterBuiltIns();
  AddPrefsConsole(*this);
}

void Console::Register(std::string name, std::vector<Parameter> parameters, std::string summary,
                       Handler handler) {
  // Run could not reach a name that breaks these rules: TakeWord stops at the first blank, and
  // Execute skips a line starting with '#' as a comment.
  assert(!name.empty() && CountWords(name) == 1 && name.front() != '#' &&
         "Console::Register: a command name is one word and does not start with '#'");
  assert(!commands_.contains(name) && "Console::Register: a command of that name exists already");
  // A kText or kRest parameter takes the rest of the line without cutting it off, so a parameter
  // after it would be given the same text again. Writing i + 1 < size() keeps an empty list from
  // wrapping below zero.
  for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
    assert(parameters[i].kind != kText && parameters[i].kind != kRest &&
           "Console::Register: only the last parameter may be kText or kRest");
  }
  // order_ keeps the order of registration for `help`; the name is copied here before the next
  // statement moves it.
  order_.push_back(name);
  commands_.emplace(std::move(name),
                    Command{std::move(parameters), std::move(summary), std::move(handler)});
}

void Console::AddStateProvider(StateProvider provider) {
  stateProviders_.push_back(std::move(provider));
}

// Null means that there is nothing to answer: the line was blank or a comment. The length is
// checked before trimming, so surrounding blanks count towards the limit.
std::optional<std::string> Console::Execute(std::string_view line) {
  if (line.size() > kMaximumLineBytes) {
    return Error("the line is longer than " + std::to_string(kMaximumLineBytes) +
                 " bytes, the most the console takes; it was not run");
  }
  line = Trim(line);
  if (line.empty() || line.front() == '#') return std::nullopt;
  const std::string_view name = TakeWord(line);
  try {
    return Run(name, line);
  } catch (const std::exception& failure) {
    // A handler that throws must not take the run down with it.
    return Error(std::string(name) + ": " + failure.what());
  }
}

std::string Console::Run(std::string_view name, std::string_view rest) {
  const auto found = commands_.find(name);
  if (found == commands_.end()) {
    return Error("unknown command " + Quote(name) + " (help lists the commands)");
  }
  const Command& command = found->second;
  const std::vector<Parameter>& parameters = command.parameters;

  // A command without parameters has no back() to look at; kWord stands in, which leads to the
  // exact count check.
  const ArgumentKind last = parameters.empty() ? kWord : parameters.back().kind;
  const bool takesText = last == kText || last == kRest;
  const std::size_t given = CountWords(rest);
  // A kRest parameter may be left empty, so it is not counted. `call` declares four parameters and
  // wants at least 3 words; given 5, its ARGS holds the last two.
  const std::size_t wanted = parameters.size() - (last == kRest ? 1 : 0);
  if (takesText ? given < wanted : given != wanted) {
    return Error(std::string(name) + " takes " + (takesText ? "at least " : "") +
                 std::to_string(wanted) + (wanted == 1 ? " argument" : " arguments") + " (" +
                 Usage(found->first, command) + "), got " + std::to_string(given));
  }

  Arguments arguments;
  for (const Parameter& parameter : parameters) {
    const bool toTheEnd = parameter.kind == kText || parameter.kind == kRest;
    // Text to the end of the line keeps the blanks between its words, which TakeWord would have
    // dropped.
    const std::string_view word = toTheEnd ? rest : TakeWord(rest);
    const std::string refused = std::string(name) + ": " + parameter.name + " must be ";
    switch (parameter.kind) {
      case kNumber:
        if (auto value = ParseNumber(word)) {
          arguments.values_.emplace_back(*value);
        } else {
          return Error(refused + "a finite number, got " + Quote(word));
        }
        break;
      case kCount:
        if (auto value = ParseCount(word)) {
          arguments.values_.emplace_back(*value);
        } else {
          return Error(refused + "a whole number of 0 or more, got " + Quote(word));
        }
        break;
      case kWord:
      case kText:
      case kRest:
        arguments.values_.emplace_back(std::string(word));
        break;
    }
  }
  return command.handler(arguments);
}

// Returns how many frames ran, which is fewer than asked when the run ends on the way. The frame
// that ends it is counted, and runEnded_ makes later calls return 0.
std::uint64_t Console::RunFrames(std::uint64_t frames) {
  std::uint64_t ran = 0;
  while (ran < frames && !finished()) {
    if (!runFrame_()) runEnded_ = true;
    ++ran;
  }
  return ran;
}

bool Console::finished() const {
  return quit_ || runEnded_ || world_.application().quitRequested();
}

nlohmann::ordered_json Console::State() const {
  nlohmann::ordered_json state = nlohmann::ordered_json::object();
  for (const StateProvider& provider : stateProviders_) provider(state);
  return state;
}

std::string Console::Error(std::string_view message) { return "error: " + std::string(message); }

// Writes everything on one line. Bytes that are not valid UTF-8 become replacement characters; the
// default handler would throw on them.
std::string Console::Dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Brackets mark a parameter that may be left out, as in "call PATH COMPONENT METHOD [ARGS]".
std::string Console::Usage(const std::string& name, const Command& command) const {
  std::string usage = name;
  for (const Parameter& parameter : command.parameters) {
    usage += parameter.kind == kRest ? " [" + parameter.name + "]" : " " + parameter.name;
  }
  return usage;
}

// The handlers capture `this`, so the console must stay at one address for as long as they can be
// called.
void Console::RegisterBuiltIns() {
  Register("help", {}, "lists the commands", [this](const Arguments&) {
    nlohmann::ordered_json help = nlohmann::ordered_json::object();
    for (const std::string& name : order_) {
      const Command& command = commands_.find(name)->second;
      help[Usage(name, command)] = command.summary;
    }
    return Dump(help);
  });

  Register("stick", {{"X", kNumber}, {"Y", kNumber}},
           "holds the joystick in direction (X, Y) until changed; longer than 1 is shortened",
           [this](const Arguments& args) {
             world_.input().SetJoystick({args.number(0), args.number(1)});
             return std::string(kOk);
           });

  Register(
      "wait", {{"S", kNumber}}, "runs S simulated seconds, to the nearest frame",
      [this](const Arguments& args) {
        const float seconds = args.number(0);
        // ParseNumber has refused NaN already, so these two comparisons cover every bad value, and
        // they keep the rounding below within range. 0 is allowed and runs no frame.
        if (seconds < 0.0f || seconds > kMaximumWaitSeconds) {
          return Error("wait: S must be between 0 and " +
                       std::to_string(static_cast<std::uint64_t>(kMaximumWaitSeconds)) +
                       " seconds, got " + Dump(ShortestDecimal(seconds)));
        }
        RunFrames(static_cast<std::uint64_t>(std::llround(double{seconds} * kFramesPerSecond)));
        return std::string(kOk);
      });

  Register("frames", {{"N", kCount}}, "runs N frames", [this](const Arguments& args) {
    if (args.count(0) > kMaximumFrames) {
      return Error("frames: N must be at most " + std::to_string(kMaximumFrames) + ", got " +
                   std::to_string(args.count(0)));
    }
    RunFrames(args.count(0));
    return std::string(kOk);
  });

  Register("key", {{"NAME", kWord}},
           "presses key NAME (Escape, Enter, Space, Tab, Backspace, Up, Down, Left, Right, A-Z, "
           "0-9) and runs the one frame in which it is down",
           [this](const Arguments& args) {
             const std::optional<Key> key = KeyFromName(args.text(0));
             if (!key) {
               return Error("key: no key is named " + Quote(args.text(0)) +
                            " (Escape, Enter, Space, Tab, Backspace, Up, Down, Left, Right, A-Z, "
                            "0-9)");
             }
             // The press has to come before the frame, so that the frame run next is the one that
             // sees the key down.
             world_.input().PressKey(*key);
             RunFrames(1);
             return std::string(kOk);
           });

  Register("state", {}, "the game's state as JSON",
           [this](const Arguments&) { return Dump(State()); });

  Register("prefs", {}, "every saved key with its type and value, as JSON",
           [this](const Arguments&) { return PrefsAnswer(world_.prefs().entries()); });

  Register("quit", {}, "ends the run, saving first", [this](const Arguments&) {
    // Only raises a flag; finished() reads it, so RunFrames runs no frame afterwards.
    quit_ = true;
    return std::string(kOk);
  });

  // Providers run in the order they were added, and this one is added during construction, so its
  // keys come first in the answer.
  AddStateProvider([this](nlohmann::ordered_json& state) {
    // Float frame lengths leave a hair of error in the clock (60 frames make 1.00000005 s); no
    // game rule is finer than a microsecond.
    state["time"] = std::round(world_.time().time() * 1e6) / 1e6;
    state["frame"] = world_.time().frameCount();
    state["objects"] = world_.scene().objectCount();
  });
}

}  // namespace engine
