#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Safe-area insets in pixels in from each edge, as a notched phone reports them.
struct SafeAreaInsets {
  int top = 0;
  int right = 0;
  int bottom = 0;
  int left = 0;

  friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

/// How `binwright` runs, in a window or `--headless`, from its command line.
struct RunOptions {
  /// `--headless` was given; without it the desktop window was asked for.
  bool headless = false;
  /// Simulated seconds of free running after the script, before the console reads standard input.
  float seconds = 0.0f;
  std::uint64_t seed = 0;
  /// `--save PATH`; when empty, the user's data folder (see `DefaultSavePath`).
  std::optional<std::filesystem::path> save;
  /// `--memory`: nothing is read or kept.
  bool memory = false;
  /// `--fresh`: every saved key is deleted at start.
  bool fresh = false;
  std::optional<std::filesystem::path> script;
  /// `--scene FILE`: a scene file to play instead of the game's own.
  std::optional<std::filesystem::path> scene;
  /// `--bot`: a bot plays, with the stick and the buttons, instead of the console's commands.
  bool bot = false;
  /// `--bot-ads`: the bot watches rewarded advertisements too.
  bool botAds = false;
  /// `--report DIR`: where the bot's run writes its purchases and its money over time.
  std::optional<std::filesystem::path> report;
  /// `--realtime`: frames are paced to the wall clock instead of running as fast as they can.
  bool realtime = false;
  /// `--size WxH`: the window's size, or the picture's with `--screenshot`, in pixels.
  int width = 540;
  int height = 960;
  /// `--screenshot FILE`: render `frames` frames offscreen, write the last as a PNG, and end.
  std::optional<std::filesystem::path> screenshot;
  /// `--render-scale S`: the 3D scene's resolution against the screen's, as given; the front end
  /// reads it, and logs a value it cannot use and draws at the default scale instead.
  std::optional<std::string> renderScale;
  /// `--frames N`: frames to draw before the screenshot, or before a window closes by itself;
  /// 0 for a window that stays open.
  std::uint64_t frames = 0;
  /// `--safe-area T,R,B,L`: lay the UI out inside these insets, as on a notched phone.
  std::optional<SafeAreaInsets> safeArea;
};

/// What the command line asks for.
struct ParsedOptions {
  enum class Action { kRun, kHelp, kUsageError };
  Action action = Action::kRun;
  RunOptions options;
  /// For `kUsageError`: one sentence on what was wrong.
  std::string error;
};

/// Reads the arguments that follow the program's name.
ParsedOptions ParseRunOptions(const std::vector<std::string_view>& arguments);

/// The usage text, several lines, ending with a newline.
std::string_view RunUsage();

/// `$XDG_DATA_HOME/binwright/save.db`, else `$HOME/.local/share/binwright/save.db`; nothing
/// when neither is set to an absolute path. `environment` reads a variable (null when unset);
/// tests pass their own.
std::optional<std::filesystem::path> DefaultSavePath(
    const std::function<const char*(const char*)>& environment);

}  // namespace app
