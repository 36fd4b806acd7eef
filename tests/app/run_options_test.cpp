/*
 * Checks how a command line becomes the options of a run, and where the save goes when no path is
 * given. Most tests hand a list of arguments to ParseRunOptions and look first at the action,
 * since the options matter only for a run and the error text only for a refusal. Refusals are kept
 * in tables of arguments and expected message fragments, so a new bad input is one more row. The
 * last test feeds DefaultSavePath a made-up environment, so no test here reads or changes the real
 * one.
 */
#include "app/run_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace app {
namespace {

using ::testing::HasSubstr;
using Action = ParsedOptions::Action;

// Covers a value given as the next argument and one attached with an equals sign, then the
// defaults, then help.
TEST(RunOptions, ReadsEveryOptionInEitherSpelling) {
  const ParsedOptions all =
      ParseRunOptions({"--headless", "--seconds", "2.5", "--seed", "18446744073709551615", "--save",
                       "/tmp/saves/a.db", "--fresh", "--script", "demo.txt", "--scene", "yard.json",
                       "--realtime", "--bot", "--report", "out", "--bot-ads"});
  ASSERT_EQ(all.action, Action::kRun) << all.error;
  EXPECT_TRUE(all.options.headless);
  EXPECT_FLOAT_EQ(all.options.seconds, 2.5f);
  // This is 2^64 - 1, the largest seed that fits in 64 bits. Reading it through a signed or
  // floating-point type would lose it; one more is refused in the table of bad command lines.
  EXPECT_EQ(all.options.seed, 18446744073709551615u);
  EXPECT_EQ(all.options.save, std::filesystem::path("/tmp/saves/a.db"));
  EXPECT_FALSE(all.options.memory);
  EXPECT_TRUE(all.options.fresh);
  EXPECT_EQ(all.options.script, std::filesystem::path("demo.txt"));
  EXPECT_EQ(all.options.scene, std::filesystem::path("yard.json"));
  EXPECT_TRUE(all.options.realtime);
  EXPECT_TRUE(all.options.bot);
  EXPECT_TRUE(all.options.botAds);
  EXPECT_EQ(all.options.report, std::filesystem::path("out"));

  // --memory is tried on this second command line because it is refused alongside the --save of
  // the first.
  const ParsedOptions attached =
      ParseRunOptions({"--seed=7", "--seconds=0.5", "--memory", "--script=s.txt"});
  ASSERT_EQ(attached.action, Action::kRun) << attached.error;
  EXPECT_EQ(attached.options.seed, 7u);
  EXPECT_FLOAT_EQ(attached.options.seconds, 0.5f);
  EXPECT_TRUE(attached.options.memory);
  EXPECT_EQ(attached.options.script, std::filesystem::path("s.txt"));

  // An empty command line is a valid run, not a usage error. The 540 by 960 size checked below is
  // also what the safe area is measured against when no --size is given.
  const ParsedOptions none = ParseRunOptions({});
  ASSERT_EQ(none.action, Action::kRun);
  EXPECT_FALSE(none.options.headless);
  EXPECT_FALSE(none.options.save.has_value()) << "the default save is found at run time";
  EXPECT_FALSE(none.options.memory);
  EXPECT_EQ(none.options.seconds, 0.0f);
  EXPECT_EQ(none.options.width, 540);
  EXPECT_EQ(none.options.height, 960);
  EXPECT_EQ(none.options.frames, 0u) << "a window stays open";
  EXPECT_FALSE(none.options.bot);

  // Help wins even when another valid option comes before it.
  EXPECT_EQ(ParseRunOptions({"--headless", "--help"}).action, Action::kHelp);
}

TEST(RunOptions, AScreenshotHasASizeAndDrawsOneFrameUnlessTold) {
  const ParsedOptions shot = ParseRunOptions({"--size", "1080x1920", "--screenshot=yard.png"});
  ASSERT_EQ(shot.action, Action::kRun) << shot.error;
  EXPECT_EQ(shot.options.width, 1080);
  EXPECT_EQ(shot.options.height, 1920);
  EXPECT_EQ(shot.options.screenshot, std::filesystem::path("yard.png"));
  // Nobody asked for a number of frames: the screenshot alone turns the default of 0, which keeps
  // a window open, into 1.
  EXPECT_EQ(shot.options.frames, 1u);

  // --frames comes before --screenshot here, so the single-frame default must not overwrite a
  // count that was already read.
  const ParsedOptions later = ParseRunOptions({"--frames", "90", "--screenshot", "a.png"});
  ASSERT_EQ(later.action, Action::kRun) << later.error;
  EXPECT_EQ(later.options.frames, 90u);
}

TEST(RunOptions, TheRenderScaleIsKeptAsGivenForTheFrontEndToRead) {
  EXPECT_EQ(ParseRunOptions({}).options.renderScale, std::nullopt) << "the default scale";
  // The value is compared as text, not as a number: the parser passes it on unconverted.
  EXPECT_EQ(ParseRunOptions({"--render-scale", "0.5"}).options.renderScale, "0.5");
  // A value the front end cannot use is its to log, not a reason to refuse the run.
  const ParsedOptions odd = ParseRunOptions({"--render-scale=2", "--screenshot", "a.png"});
  ASSERT_EQ(odd.action, Action::kRun) << odd.error;
  EXPECT_EQ(odd.options.renderScale, "2");
}

TEST(RunOptions, RefusesBadCommandLinesWithAReason) {
  // Each row pairs a command line with a fragment its error must contain. A missing value and an
  // empty one differ: --seconds alone "needs a value", while --seconds= is refused as ''. A value
  // starting with a dash, as in --seconds -1, is still taken as the value. The nan row matters
  // because NaN compares false with both ends of a range, and 2e6 is a well-formed number,
  // 2000000, that is over the limit of 1000000.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "-1"}, "not '-1'"},
      {{"--seconds", "nan"}, "not 'nan'"},
      {{"--seconds", "inf"}, "not 'inf'"},
      {{"--seconds", "2e6"}, "between 0 and 1000000"},
      {{"--seconds", "ten"}, "not 'ten'"},
      {{"--seconds="}, "not ''"},
      {{"--seed", "-3"}, "--seed takes a whole number of 0 or more, not '-3'"},
      {{"--seed", "1.5"}, "not '1.5'"},
      {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
      {{"--save"}, "--save needs a value"},
      {{"--save="}, "--save needs a file name"},
      {{"--script", ""}, "--script needs a file name"},
      {{"--save", "a.db", "--memory"}, "--save and --memory cannot be used together"},
      {{"--memory", "--save=a.db"}, "--save and --memory cannot be used together"},
      {{"--fresh=yes"}, "--fresh takes no value"},
      {{"--bot=yes"}, "--bot takes no value"},
      {{"--report", "out"}, "--report needs --bot"},
      {{"--bot-ads"}, "--bot-ads needs --bot"},
      {{"--bot", "--report="}, "--report needs a file name"},
      {{"-x"}, "unknown option '-x'"},
      {{"--headless", "level1"}, "unexpected argument 'level1'"},
      {{"--size", "540"}, "--size takes WIDTHxHEIGHT, each from 16 to 8192 pixels, not '540'"},
      {{"--size", "540x"}, "not '540x'"},
      {{"--size", "x960"}, "not 'x960'"},
      {{"--size", "8x960"}, "not '8x960'"},
      {{"--size", "540x9000"}, "not '540x9000'"},
      {{"--size", "540x960x2"}, "not '540x960x2'"},
      {{"--size", "-540x960"}, "not '-540x960'"},
      {{"--frames", "0"}, "--frames takes a whole number from 1 to"},
      {{"--frames", "ten"}, "not 'ten'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--render-scale"}, "--render-scale needs a value"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--headless", "--screenshot", "a.png"}, "cannot be used with --headless"},
  };
  for (const auto& [arguments, reason] : cases) {
    // The trace names the row in a failure, and the EXPECT checks let the remaining rows run.
    SCOPED_TRACE(reason);
    const ParsedOptions parsed = ParseRunOptions(arguments);
    EXPECT_EQ(parsed.action, Action::kUsageError);
    EXPECT_THAT(parsed.error, HasSubstr(reason));
  }
}

TEST(RunOptions, TheSafeAreaIsReadTopRightBottomLeftAndMustLeaveRoom) {
  // The four insets all differ, so swapping any two sides would fail the comparison. They fit
  // easily: 132 + 102 of 2340 pixels in height, 8 + 4 of 1080 in width.
  const ParsedOptions notch =
      ParseRunOptions({"--size", "1080x2340", "--safe-area=132,8,102,4", "--screenshot", "a.png"});
  ASSERT_EQ(notch.action, Action::kRun) << notch.error;
  EXPECT_EQ(notch.options.safeArea, (SafeAreaInsets{132, 8, 102, 4}));
  EXPECT_EQ(ParseRunOptions({}).options.safeArea, std::nullopt);

  // The no-room rows sit exactly on the limit: 480 + 480 uses up all 960 pixels of height, and 100
  // + 100 all 200 of width, so a remainder of zero is already refused.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> refused = {
      {{"--safe-area"}, "--safe-area needs a value"},
      {{"--safe-area", "132,0,102"}, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "132,0,102,0,5"}, "not '132,0,102,0,5'"},
      {{"--safe-area", "132,0,-1,0"}, "not '132,0,-1,0'"},
      {{"--safe-area", "132;0;102;0"}, "not '132;0;102;0'"},
      {{"--safe-area", "1.5,0,0,0"}, "not '1.5,0,0,0'"},
      {{"--safe-area", "0,0,0,99999"}, "not '0,0,0,99999'"},
      {{"--safe-area", ""}, "not ''"},
      // Insets that meet leave the UI nowhere to go; the default picture is 540x960.
      {{"--safe-area", "480,0,480,0"}, "leaves no room inside 540x960"},
      {{"--size", "200x400", "--safe-area", "0,100,0,100"}, "leaves no room inside 200x400"},
      {{"--headless", "--safe-area", "10,0,0,0"}, "cannot be used with --headless"},
  };
  for (const auto& [arguments, reason] : refused) {
    SCOPED_TRACE(reason);
    const ParsedOptions parsed = ParseRunOptions(arguments);
    EXPECT_EQ(parsed.action, Action::kUsageError);
    EXPECT_THAT(parsed.error, HasSubstr(reason));
  }
}

TEST(RunOptions, TheDefaultSaveLivesInTheUsersDataFolder) {
  using Environment = std::map<std::string, std::string>;
  // The order of choice is XDG_DATA_HOME, then .local/share under HOME, then no path at all. An
  // empty XDG_DATA_HOME counts as unset, and a relative HOME is no better than a missing one.
  const std::vector<std::pair<Environment, std::optional<std::filesystem::path>>> cases = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}}, "/data/binwright/save.db"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/binwright/save.db"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/binwright/save.db"},
      // A relative data home is to be ignored, not resolved against wherever the game started.
      {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}},
       "/home/ann/.local/share/binwright/save.db"},
      {{{"HOME", "relative"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& [environment, expected] : cases) {
    // Stands in for getenv: null for a variable that is not set, but a pointer to an empty string
    // for one set to nothing. The pointer refers to the row's own map, which outlives the call.
    const auto read = [&environment](const char* name) -> const char* {
      const auto found = environment.find(name);
      return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DefaultSavePath(read), expected);
  }
}

}  // namespace
}  // namespace app
