/*
 * Turns the command line into a `ParsedOptions` and works out where the save file lives by
 * default. Arguments are read from left to right, and the first bad one ends the parse with a
 * usage error. The small parsers return nothing unless the whole text fits, and the caller words
 * the refusal. Rules that involve two options are checked after the loop, so the order in which
 * the options were given does not matter. When an option is repeated, the last value stands.
 */
#include "app/run_options.h"

#include <cmath>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/console/console.h"
#include "engine/core/charconv.h"
#include "engine/core/quote.h"

namespace app {

namespace {

// The defaults are written out by hand here, so a change to one in `RunOptions`, such as 540 by
// 960, must be made in this text too.
constexpr std::string_view kUsage =
    "usage: binwright [--size WxH] [--safe-area T,R,B,L] [--screenshot FILE [--frames N]]\n"
    "                 [common options]\n"
    "       binwright --headless [--seconds S] [--realtime] [common options]\n"
    "       binwright --headless --bot [--bot-ads] [--seconds S] [--report DIR] [common options]\n"
    "The game in a window (by default), or offscreen into a picture, or without any drawing:\n"
    "  --size WxH        the window's size in pixels (default 540x960)\n"
    "  --screenshot FILE draw offscreen, write the last frame as a PNG file and end\n"
    "  --safe-area T,R,B,L  lay the UI out inside a notched phone's safe area: insets in pixels\n"
    "                    from the top, right, bottom and left edges (e.g. 132,0,102,0)\n"
    "  --frames N        frames to draw before the screenshot (default 1), or before the\n"
    "                    window closes by itself (default: it stays open)\n"
    "  --render-scale S  draw the 3D scene at S (above 0, at most 1) of the screen's resolution\n"
    "                    and scale it up; the UI stays sharp (default: 1 up to 1080x1920's\n"
    "                    pixels, and on larger screens as much as keeps within them)\n"
    "  --headless        run without a window; console commands come from standard input\n"
    "  --seconds S       simulated seconds to run after the script (default 0)\n"
    "  --realtime        hold real time instead of running as fast as possible\n"
    "  --bot             a bot plays (in the window too): headless, for S seconds, else until\n"
    "                    nothing is left to buy or a simulated day has gone by\n"
    "  --report DIR      with --bot: write DIR/timeline.csv and DIR/report.svg at the end\n"
    "  --bot-ads         with --bot: the bot watches rewarded advertisements too\n"
    "Common options:\n"
    "  --seed N          random seed, a whole number of 0 or more (default 0)\n"
    "  --save PATH       the save file (default $XDG_DATA_HOME/binwright/save.db)\n"
    "  --memory          keep nothing: start empty, save nowhere\n"
    "  --fresh           delete every saved key at start\n"
    "  --script FILE     console commands to run first, one per line\n"
    "  --scene FILE      the scene to play (default: the yard)\n"
    "Headless, console commands are then read from standard input until 'quit' or its end;\n"
    "'help' lists them. Answers go to standard output, the diagnostic log to standard error.\n";

/// Sides a window or picture may have, in pixels.
constexpr int kMinimumSide = 16;
// Also the largest inset that `--safe-area` accepts for an edge.
constexpr int kMaximumSide = 8192;

std::optional<float> ParseSeconds(std::string_view text) {
  double value = 0.0;
  const auto [end, error] =
      engine::chars::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not belong to the number, so "5s" ends before
  // the "s" and is refused instead of being read as 5.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The finite check is needed for NaN, which is neither below 0 nor above the maximum and would
  // pass both comparisons.
  if (!std::isfinite(value) || value < 0.0 || value > engine::Console::kMaximumWaitSeconds) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

// Shared by `--frames` and `--seed`. Zero is accepted here, so a caller that does not want it must
// refuse it itself.
std::optional<std::uint64_t> ParseWhole(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] =
      engine::chars::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// "540x960" as its two sides, each within the limits.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
  // Splits at the first "x". In "540x960" that is index 3, so the width is read from the first
  // three characters and the height from index 4 on. In "540x960x2" the height stops at the second
  // "x", short of the end, and the size is refused.
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  int width = 0;
  int height = 0;
  const char* end = text.data() + text.size();
  const auto first = engine::chars::from_chars(text.data(), text.data() + cross, width);
  const auto second = engine::chars::from_chars(text.data() + cross + 1, end, height);
  // Each number must fill its own side of the cross exactly, so stray characters before or after
  // the "x" are refused.
  if (first.ec != std::errc() || first.ptr != text.data() + cross) return std::nullopt;
  if (second.ec != std::errc() || second.ptr != end) return std::nullopt;
  const auto fits = [](int side) { return side >= kMinimumSide && side <= kMaximumSide; };
  if (!fits(width) || !fits(height)) return std::nullopt;
  return std::pair{width, height};
}

/// "132,0,102,0" as insets from the top, right, bottom and left, each from 0 to the largest side.
std::optional<SafeAreaInsets> ParseSafeArea(std::string_view text) {
  int sides[4] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  // Walks `at` through the text, taking a comma before each number but the first. For
  // "132,0,102,0" the four sides become 132, 0, 102 and 0. With "1,2,3" the text has run out when
  // the fourth comma check comes, so nothing is returned.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
    const auto [next, error] = engine::chars::from_chars(at, end, sides[i]);
    if (error != std::errc() || sides[i] < 0 || sides[i] > kMaximumSide) return std::nullopt;
    at = next;
  }
  // Refuses anything after the fourth number, such as a fifth inset.
  if (at != end) return std::nullopt;
  // The fields of `SafeAreaInsets` are filled by position, so their declared order must stay top,
  // right, bottom, left.
  return SafeAreaInsets{sides[0], sides[1], sides[2], sides[3]};
}

// Starts from a new `ParsedOptions`, so options read before the error are dropped and the caller
// gets the defaults beside the message.
ParsedOptions Refuse(std::string error) {
  ParsedOptions parsed;
  parsed.action = ParsedOptions::Action::kUsageError;
  parsed.error = std::move(error);
  return parsed;
}

}  // namespace

std::string_view RunUsage() { return kUsage; }

ParsedOptions ParseRunOptions(const std::vector<std::string_view>& arguments) {
  ParsedOptions parsed;
  RunOptions& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view option = arguments[i];
    // "--seed=3" and "--seed 3" both work.
    std::optional<std::string_view> attached;
    if (option.starts_with("--")) {
      // Only the first equals sign splits, so "--save=a=b" has the value "a=b".
      if (const auto equals = option.find('='); equals != std::string_view::npos) {
        attached = option.substr(equals + 1);
        option = option.substr(0, equals);
      }
    }
    // True when nothing was attached. "--memory=" still counts as having a value, an empty one,
    // and is refused.
    const auto flag = [&]() { return !attached; };
    // Takes the attached text, else the next argument, and then moves `i` on so that the loop does
    // not read the value as an option. It must therefore be called at most once per option. The
    // next argument is taken even if it starts with a dash, which lets "--seconds -1" be refused
    // for its range and not as an unknown option.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (attached) return attached;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };

    if (option == "--help" || option == "-h") {
      parsed.action = ParsedOptions::Action::kHelp;
      // Returns at once, so arguments after the help option are not looked at and the checks
      // between options do not run. A bad argument before it has already ended the parse.
      return parsed;
    }
    if (option == "--headless" || option == "--memory" || option == "--fresh" ||
        option == "--realtime" || option == "--bot" || option == "--bot-ads") {
      if (!flag()) return Refuse(std::string(option) + " takes no value");
      if (option == "--headless") options.headless = true;
      if (option == "--memory") options.memory = true;
      if (option == "--fresh") options.fresh = true;
      if (option == "--realtime") options.realtime = true;
      if (option == "--bot") options.bot = true;
      if (option == "--bot-ads") options.botAds = true;
      continue;
    }
    if (option == "--size" || option == "--frames" || option == "--safe-area") {
      const std::optional<std::string_view> text = value();
      if (!text) return Refuse(std::string(option) + " needs a value");
      if (option == "--safe-area") {
        // Stored before it is checked, which does no harm because `Refuse` returns a separate
        // result.
        options.safeArea = ParseSafeArea(*text);
        if (!options.safeArea) {
          return Refuse("--safe-area takes TOP,RIGHT,BOTTOM,LEFT, whole pixels from 0 to " +
                        std::to_string(kMaximumSide) + ", not " + engine::Quote(*text));
        }
      } else if (option == "--size") {
        const auto size = ParseSize(*text);
        if (!size) {
          return Refuse("--size takes WIDTHxHEIGHT, each from " + std::to_string(kMinimumSide) +
                        " to " + std::to_string(kMaximumSide) + " pixels, not " +
                        engine::Quote(*text));
        }
        std::tie(options.width, options.height) = *size;
      } else {
        const std::optional<std::uint64_t> frames = ParseWhole(*text);
        // Zero is refused because `RunOptions` uses it to mean that no number of frames was given.
        if (!frames || *frames == 0 || *frames > engine::Console::kMaximumFrames) {
          return Refuse("--frames takes a whole number from 1 to " +
                        std::to_string(engine::Console::kMaximumFrames) + ", not " +
                        engine::Quote(*text));
        }
        options.frames = *frames;
      }
      continue;
    }
    if (option == "--seconds" || option == "--seed" || option == "--save" || option == "--script" ||
        option == "--scene" || option == "--screenshot" || option == "--render-scale" ||
        option == "--report") {
      const std::optional<std::string_view> text = value();
      if (!text) return Refuse(std::string(option) + " needs a value");
      if (option == "--render-scale") {
        // Kept as text and not checked here, even when empty, since the front end judges the
        // value.
        options.renderScale = std::string(*text);
      } else if (option == "--seconds") {
        const std::optional<float> seconds = ParseSeconds(*text);
        if (!seconds) {
          // The limit is cast to a whole number so that the message shows no decimals.
          return Refuse(
              "--seconds takes simulated seconds between 0 and " +
              std::to_string(static_cast<std::uint64_t>(engine::Console::kMaximumWaitSeconds)) +
              ", not " + engine::Quote(*text));
        }
        options.seconds = *seconds;
      } else if (option == "--seed") {
        const std::optional<std::uint64_t> seed = ParseWhole(*text);
        if (!seed) {
          return Refuse("--seed takes a whole number of 0 or more, not " + engine::Quote(*text));
        }
        options.seed = *seed;
      } else if (text->empty()) {
        // The options that take a number or a scale were handled above, so this covers just those
        // that take a path. An empty one can come from "--save=" or from an empty argument.
        return Refuse(std::string(option) + " needs a file name");
      } else if (option == "--save") {
        options.save = std::filesystem::path(*text);
      } else if (option == "--scene") {
        options.scene = std::filesystem::path(*text);
      } else if (option == "--screenshot") {
        options.screenshot = std::filesystem::path(*text);
      } else if (option == "--report") {
        options.report = std::filesystem::path(*text);
      } else {
        // What is left here is `--script`. A name added to the list above needs its own branch, or
        // its value would end up as the script.
        options.script = std::filesystem::path(*text);
      }
      continue;
    }
    if (option.starts_with("-")) {
      // Quotes the argument as it was typed, with any "=value" that was split off from `option`.
      return Refuse("unknown option " + engine::Quote(arguments[i]));
    }
    return Refuse("unexpected argument " + engine::Quote(option));
  }
  // From here on the options are checked against each other. This has to wait for the end of the
  // loop, as either one of a pair may come first.
  if (options.save && options.memory) return Refuse("--save and --memory cannot be used together");
  if (options.headless && options.screenshot) {
    return Refuse("--screenshot draws a picture; it cannot be used with --headless");
  }
  if (options.report && !options.bot) return Refuse("--report needs --bot: it is the bot's run");
  if (options.botAds && !options.bot) return Refuse("--bot-ads needs --bot");
  if (options.safeArea && options.headless) {
    return Refuse("--safe-area places the UI on a screen; it cannot be used with --headless");
  }
  // Compared with the final size, so `--size` may follow `--safe-area`. With 132,0,102,0 on the
  // default 540x960, the sides take 0 of 540 and the top and bottom 234 of 960, which leaves
  // 540x726. Insets that use up a whole side are refused as well, since an area of no width or
  // height would remain.
  if (const std::optional<SafeAreaInsets>& insets = options.safeArea;
      insets && (insets->left + insets->right >= options.width ||
                 insets->top + insets->bottom >= options.height)) {
    return Refuse("--safe-area leaves no room inside " + std::to_string(options.width) + "x" +
                  std::to_string(options.height) + " pixels");
  }
  // A screenshot needs at least one frame drawn, while a window keeps the 0 that lets it stay
  // open.
  if (options.screenshot && options.frames == 0) options.frames = 1;
  return parsed;
}

std::optional<std::filesystem::path> DefaultSavePath(
    const std::function<const char*(const char*)>& environment) {
  // Relative values are to be ignored, as the XDG base directory rules say.
  const auto absolute = [&](const char* name) -> std::optional<std::filesystem::path> {
    const char* value = environment(name);
    // A variable that is set but empty counts as unset, so the next choice gets its turn.
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
  };
  // With XDG_DATA_HOME set to "/data" this gives "/data/binwright/save.db". A relative value such
  // as "data" falls through to HOME, and if that is no use either the caller gets nothing and must
  // cope without a default path.
  if (auto data = absolute("XDG_DATA_HOME")) return *data / "binwright" / "save.db";
  if (auto home = absolute("HOME")) return *home / ".local" / "share" / "binwright" / "save.db";
  return std::nullopt;
}

}  // namespace app
