// The bot as a player runs it: `--bot` on the built executable.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/bot/bot_lines.h"
#include "tests/app/run_process.h"
#include "tests/app/scratch_folder.h"

namespace app {
namespace {

using testing::BotLines;
using ::testing::HasSubstr;
using testing::Quote;
using testing::RunProcess;
using testing::ScratchFolder;
using testing::SortBotLines;

// Plays 120 simulated seconds with `state` and `prefs` as the console's input, then holds the
// records of that one run against each other: the printed milestones and summary, the console's
// two answers, and the report's files.
TEST(Bot, PlaysAFreshGameThroughItsTutorialWithoutAdsAndReportsWhatItBuys) {
  ScratchFolder folder;
  const std::filesystem::path report = folder.path() / "report";
  const testing::Process run = RunProcess(
      folder,
      Quote(BINWRIGHT_EXECUTABLE) + " --headless --fresh --bot --seconds 120 --scene " +
          Quote(BINWRIGHT_YARD) + " --save " + Quote((folder.path() / "save.db").string()) +
          " --report " + Quote(report.string()),
      "state\nprefs\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const BotLines lines = SortBotLines(run.out);

  // Each purchase on its own line, in time order, then the summary naming them all.
  ASSERT_FALSE(lines.milestones.empty()) << run.err;
  // Equal times pass, so two purchases at the same moment are fine; only a step back in time
  // fails.
  double last = 0.0;
  std::vector<std::string> bought;
  for (const nlohmann::json& line : lines.milestones) {
    EXPECT_GE(line["time"].get<double>(), last) << line;
    EXPECT_GE(line["money"].get<double>(), 0.0) << line;
    EXPECT_GE(line["level"].get<int>(), 1) << line;
    last = line["time"].get<double>();
    bought.push_back(line["bought"]);
  }
  ASSERT_TRUE(lines.summary.has_value());
  // JSON arrays compare element by element, so the summary has to name the same purchases in the
  // same order, repeats included.
  EXPECT_EQ((*lines.summary)["bought"], nlohmann::json(bought));
  EXPECT_NEAR((*lines.summary)["time"].get<double>(), 120.0, 0.1);

  // The tutorial's purchases, then its finish, within the first simulated minutes.
  for (const char* what : {"machine 0", "module 1", "machine 1", "worker 0"}) {
    // TimeOf compares whole names, so a purchase of "machine 10" would not count as "machine 1".
    EXPECT_TRUE(lines.TimeOf(what).has_value()) << what;
  }
  // Stops the test here if it is missing, because the next line dereferences the optional.
  ASSERT_TRUE(lines.TimeOf("tutorial finished").has_value());
  EXPECT_LT(*lines.TimeOf("tutorial finished"), 120.0);

  // The game saw it as a player's game: finished tutorial saved, no advertisement watched.
  ASSERT_EQ(lines.answers.size(), 2u) << run.err;
  // Answers come in the order of the commands on standard input: `state` is the first, `prefs` the
  // second.
  const nlohmann::json state = nlohmann::json::parse(lines.answers[0]);
  EXPECT_TRUE(state["tutorial"]["finished"].get<bool>());
  for (const nlohmann::json& call : state["sdk"]) {
    EXPECT_FALSE(call.get<std::string>().starts_with("ShowRewarded")) << call;
  }
  EXPECT_EQ(state["boosts"]["money"], 0.0);
  EXPECT_TRUE(state["bot"].contains("errand")) << "the console says what the bot is doing";
  EXPECT_EQ(nlohmann::json::parse(lines.answers[1])["Tutorial"]["value"], 1);

  // The report: a row a purchase, and the chart.
  std::ifstream timeline(report / "timeline.csv");
  std::vector<std::string> rows;
  for (std::string row; std::getline(timeline, row);) rows.push_back(row);
  // The milestones were checked not to be empty, so a matching size means at least two rows, and
  // rows[0] and rows[1] can be read.
  ASSERT_EQ(rows.size(), lines.milestones.size() + 1) << "the header, then a row a purchase";
  EXPECT_EQ(rows[0], "time,what,price,money,level");
  // The commas on both sides tie the match to a whole column: ",machine 0," is not found in a row
  // for "machine 01".
  EXPECT_THAT(rows[1], HasSubstr(",machine 0,"));
  EXPECT_TRUE(std::filesystem::exists(report / "report.svg"));
}

// The two runs differ only in the flag. The run with it shows that 400 seconds are long enough for
// an advertisement to be watched, which gives the zero of the run without it its meaning.
TEST(Bot, WatchesRewardedAdvertisementsOnlyWhenAllowedTo) {
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "--bot-ads" : "without --bot-ads");
    ScratchFolder folder;
    const testing::Process run = RunProcess(
        folder,
        Quote(BINWRIGHT_EXECUTABLE) + " --headless --memory --bot --seconds 400 --scene " +
            Quote(BINWRIGHT_YARD) + (allowed ? " --bot-ads" : ""),
        "state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const BotLines lines = SortBotLines(run.out);
    ASSERT_EQ(lines.answers.size(), 1u) << run.err;
    const nlohmann::json state = nlohmann::json::parse(lines.answers[0]);
    int watched = 0;
    for (const nlohmann::json& call : state["sdk"]) {
      watched += call.get<std::string>().starts_with("ShowRewarded") ? 1 : 0;
    }
    // Without the flag a single rewarded call fails this; with it, one is enough.
    EXPECT_EQ(watched > 0, allowed) << state["sdk"];
  }
}

TEST(Bot, AReportThatCannotBeWrittenIsLoggedAndTheRunStillEnds) {
  ScratchFolder folder;
  // A plain file stands where the report's path needs a folder, so nothing can be created beneath
  // it, whatever rights the user running the test has.
  const std::filesystem::path blocker = folder.Write("taken", "a file, not a folder");
  const testing::Process run =
      RunProcess(folder,
                 Quote(BINWRIGHT_EXECUTABLE) + " --headless --memory --bot --seconds 5 --scene " +
                     Quote(BINWRIGHT_YARD) + " --report " + Quote((blocker / "report").string()),
                 "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("the bot's report: cannot write"));
  EXPECT_TRUE(SortBotLines(run.out).summary.has_value());
}

}  // namespace
}  // namespace app
