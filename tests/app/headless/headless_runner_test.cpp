/*
 * Runs the headless runner from start to end and checks its exit code, its answers and its log.
 * RunGameAnswering makes the run on a stream the test supplies, and RunGame wraps it to split the
 * answers into lines. A run plays its script, then the free-running seconds, then standard input,
 * and the tests check what cuts that short: a quit command, the game quitting, an unreadable
 * script, a broken scene or a closed output. Tests about saves run several times over one scratch
 * folder. Expected times count 60 frames to a simulated second.
 */
#include "app/headless/headless_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "tests/app/scratch_folder.h"

namespace app {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ScratchFolder;

// What one run leaves behind. The exit code starts at -1, which no test expects, so an outcome
// that was never filled in cannot pass for a good run.
struct Outcome {
  int exitCode = -1;
  std::vector<std::string> answers;
  std::vector<std::string> log;

  // The part must lie within a single log entry; text spread over two entries is not found.
  bool Logged(std::string_view part) const {
    for (const std::string& line : log) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

/// These tests run the runner on an empty world; the yard has its own tests.
bool EmptyWorld(engine::World&, engine::Console&) { return true; }

/// Runs with the answers written to `answers`, and not kept.
Outcome RunGameAnswering(std::ostream& answers, const RunOptions& options, const std::string& input,
                         const GameLoader& loadGame = EmptyWorld) {
  Outcome outcome;
  std::istringstream commands(input);
  // The runner gets a log sink that copies each text into the outcome, because a string_view owns
  // nothing. The outcome is captured by reference, so it has to live until the run returns.
  outcome.exitCode = RunHeadless(
      options, commands, answers,
      [&outcome](engine::Log::Level, std::string_view text) { outcome.log.emplace_back(text); },
      loadGame);
  return outcome;
}

// Splits the collected answers at their newlines. The newline after the last answer adds no empty
// element, but an empty answer in between would show up as one.
Outcome RunGame(const RunOptions& options, const std::string& input,
                const GameLoader& loadGame = EmptyWorld) {
  std::ostringstream answers;
  Outcome outcome = RunGameAnswering(answers, options, input, loadGame);
  std::istringstream lines(answers.str());
  for (std::string line; std::getline(lines, line);) outcome.answers.push_back(line);
  return outcome;
}

// The base options of most tests: no save path is given, so runs do not share state through a
// file.
RunOptions InMemory() {
  RunOptions options;
  options.headless = true;
  options.memory = true;
  return options;
}

TEST(HeadlessRunner, RunsTheScriptThenFreeRunningThenStandardInputUntilQuit) {
  ScratchFolder folder;
  RunOptions options = InMemory();
  options.script = folder.Write("script.txt", "# warm up\nstate\n\nwait 1\nstate\n");
  options.seconds = 2.0f;
  const Outcome outcome = RunGame(options, "state\nquit\nstate\n");
  EXPECT_EQ(outcome.exitCode, 0);
  // The script's comment and blank line give no answer. `wait 1` runs 60 frames and the two
  // free-running seconds 120 more without answering, so standard input finds frame 180. The
  // `state` after `quit` is not answered.
  EXPECT_THAT(outcome.answers,
              ElementsAre(R"({"time":0.0,"frame":0,"objects":0,"tags":{}})", "ok",
                          R"({"time":1.0,"frame":60,"objects":0,"tags":{}})",
                          R"({"time":3.0,"frame":180,"objects":0,"tags":{}})", "ok"));
}

TEST(HeadlessRunner, TheEndOfStandardInputEndsTheRun) {
  const Outcome outcome = RunGame(InMemory(), "frames 2\nstate");  // no newline after the last line
  EXPECT_EQ(outcome.exitCode, 0);
  // Two frames of 1/60 second make 0.033333, rounded to six decimals.
  EXPECT_THAT(outcome.answers,
              ElementsAre("ok", R"({"time":0.033333,"frame":2,"objects":0,"tags":{}})"));
}

TEST(HeadlessRunner, BrokenScriptLinesAreAnsweredLoggedWithTheirLineAndSkipped) {
  ScratchFolder folder;
  RunOptions options = InMemory();
  // The second and third lines are broken in different ways, a number that is not finite and an
  // unknown command. The frames before and after them still run, which is why the last state shows
  // frame 2.
  options.script = folder.Write("broken.txt", "frames 1\nstick nan 0\njump 1 2\nframes 1\n");
  const Outcome outcome = RunGame(options, "state\n");
  EXPECT_EQ(outcome.exitCode, 0);
  // The count is checked with a fatal assertion, so the indexes below cannot run past the end.
  ASSERT_EQ(outcome.answers.size(), 5u);
  EXPECT_THAT(outcome.answers[1], HasSubstr("error: stick: X must be a finite number"));
  EXPECT_THAT(outcome.answers[2], HasSubstr("error: unknown command 'jump'"));
  EXPECT_EQ(outcome.answers[4], R"({"time":0.033333,"frame":2,"objects":0,"tags":{}})");
  EXPECT_TRUE(outcome.Logged("broken.txt:2: error: stick"));
  EXPECT_TRUE(outcome.Logged("broken.txt:3: error: unknown command"));
}

TEST(HeadlessRunner, ReadsLinesAsGetlineDoesKeepingNoMoreThanTheConsoleTakes) {
  using namespace std::string_literals;
  // std::getline is the reference: each input is read by both functions side by side. The inputs
  // cover an empty stream, a missing last newline, blank lines, carriage returns that stay in the
  // line, and an embedded zero byte, which only the `s` suffix keeps in the string.
  for (const std::string& input : {""s, "state"s, "state\n"s, "a\nb"s, "\n\n"s, "a\r\nb\r\n"s,
                                   "x\0y\n"s, " \t#\n\n  quit  "s}) {
    SCOPED_TRACE(::testing::PrintToString(input));
    std::istringstream expected(input);
    std::istringstream read(input);
    std::string want;
    std::string got;
    bool more = true;
    while (more) {
      more = static_cast<bool>(std::getline(expected, want));
      // Both must also fail at the same read. After a failing read the two strings are not
      // compared.
      ASSERT_EQ(ReadConsoleLine(read, got), more);
      if (more) {
        EXPECT_EQ(got, want);
      }
    }
    // The end and failure flags must match too, since callers learn from them that the input is
    // over.
    EXPECT_EQ(read.rdstate(), expected.rdstate());
  }

  const std::size_t longest = engine::Console::kMaximumLineBytes;
  // Three lines: one of exactly the greatest length, one three times as long, and a short one that
  // shows whether reading resumes at the right place.
  std::istringstream input(std::string(longest, 'a') + "\n" + std::string(3 * longest, 'b') +
                           "\nstate\n");
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(input, line));
  EXPECT_EQ(line, std::string(longest, 'a'));
  ASSERT_TRUE(ReadConsoleLine(input, line));
  // The extra byte makes the kept text longer than the limit, so the console can tell a cut line
  // from one that just fits.
  EXPECT_EQ(line, std::string(longest + 1, 'b')) << "one byte past the longest, the rest skipped";
  ASSERT_TRUE(ReadConsoleLine(input, line));
  EXPECT_EQ(line, "state");
}

TEST(HeadlessRunner, ALineTooLongForTheConsoleIsRefusedAndTheRunGoesOn) {
  ScratchFolder folder;
  const std::string huge(engine::Console::kMaximumLineBytes * 4, 'x');
  const std::string refused =
      "error: the line is longer than 65536 bytes, the most the console takes; it was not run";
  RunOptions options = InMemory();
  // The same long line goes into the script and into standard input. Each is answered with the
  // refusal, and the two `frames 1` around the script's one still run, giving frame 2.
  options.script = folder.Write("long.txt", "frames 1\n" + huge + "\nframes 1\n");
  const Outcome outcome = RunGame(options, huge + "\nstate\n");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_THAT(outcome.answers, ElementsAre("ok", refused, "ok", refused,
                                           R"({"time":0.033333,"frame":2,"objects":0,"tags":{}})"));
  EXPECT_TRUE(outcome.Logged("long.txt:2: " + refused));
}

TEST(HeadlessRunner, QuitInTheScriptSkipsFreeRunningAndStandardInput) {
  ScratchFolder folder;
  RunOptions options = InMemory();
  // A single `ok` proves three things skipped: the rest of the script, the five free-running
  // seconds and standard input.
  options.script = folder.Write("quit.txt", "quit\nstate\n");
  options.seconds = 5.0f;
  const Outcome outcome = RunGame(options, "state\n");
  EXPECT_THAT(outcome.answers, ElementsAre("ok"));
}

/// Asks the application to quit in its third update.
class Quitter : public engine::Component {
 public:
  // The counter belongs to the test and must outlive the world. Keeping it outside the component
  // lets the test read it after the run has ended.
  explicit Quitter(int& updates) : updates_(&updates) {}
  void Update() override {
    // The count is raised before the comparison, and it equals 3 once, so the quit is asked for a
    // single time.
    if (++*updates_ == 3) world().application().Quit();
  }

 private:
  int* updates_;
};

TEST(HeadlessRunner, TheGameAskingToQuitEndsTheRunAfterThatFrame) {
  int updates = 0;
  RunOptions options = InMemory();
  // Ten seconds would be 600 frames, so a count of 3 shows that the quit ended the run and not the
  // time limit.
  options.seconds = 10.0f;
  const Outcome outcome =
      RunGame(options, "state\n", [&updates](engine::World& world, engine::Console&) {
        world.scene().CreateObject("Menu").AddComponent<Quitter>(updates);
        return true;
      });
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(updates, 3);
  EXPECT_THAT(outcome.answers, IsEmpty()) << "standard input is not read after the game quit";
  EXPECT_TRUE(outcome.Logged("the game asked to quit"));
}

TEST(HeadlessRunner, AScriptThatCannotBeReadEndsTheRunWithExitCodeTwoBeforeTheSaveIsOpened) {
  ScratchFolder folder;
  // A path that does not exist and a folder, which exists but cannot be read as a script, must end
  // the same way.
  for (const std::filesystem::path& script : {folder.path() / "missing.txt", folder.path()}) {
    SCOPED_TRACE(script.string());
    RunOptions options;
    // A save path is given and memory is not asked for, so the missing file at the end shows that
    // the run stopped before opening the save.
    options.save = folder.path() / "save.db";
    options.script = script;
    const Outcome outcome = RunGame(options, "state\n");
    EXPECT_EQ(outcome.exitCode, kUsageExitCode);
    EXPECT_THAT(outcome.answers, IsEmpty());
    EXPECT_TRUE(outcome.Logged("cannot read the script '" + script.string() + "'"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "save.db"));
  }
}

/// A stand-in game that counts its launches in the save.
bool CountLaunch(engine::World& world, engine::Console&) {
  // The first launch finds no key and counts from 0, so it stores 1.
  world.prefs().SetInt("_launches", world.prefs().GetInt("_launches") + 1);
  return true;
}

TEST(HeadlessRunner, TheSaveIsKeptBetweenRunsAndFreshStartsItOver) {
  ScratchFolder folder;
  RunOptions options;
  options.headless = true;
  // The test does not create the two folders in between, so the run has to.
  options.save = folder.path() / "deep" / "folder" / "save.db";
  // No frame runs in these runs: only the save made on the way out can keep the launch.
  const auto launches = [&](bool fresh) {
    options.fresh = fresh;
    const Outcome outcome = RunGame(options, "prefs\nquit\n", CountLaunch);
    EXPECT_EQ(outcome.exitCode, 0);
    return outcome.answers.empty() ? "" : outcome.answers.front();
  };
  // The count goes 1, 2, then back to 1 with a fresh start, and the final 2 shows that the fresh
  // run's own save was kept as well.
  EXPECT_EQ(launches(false), R"({"_launches":{"type":"int","value":1}})");
  EXPECT_EQ(launches(false), R"({"_launches":{"type":"int","value":2}})");
  EXPECT_EQ(launches(true), R"({"_launches":{"type":"int","value":1}})");
  EXPECT_EQ(launches(false), R"({"_launches":{"type":"int","value":2}})");
}

TEST(HeadlessRunner, MemoryRunsKeepNothing) {
  // If the first run had kept anything, the second would answer 2.
  for (int run = 0; run < 2; ++run) {
    const Outcome outcome = RunGame(InMemory(), "prefs\n", CountLaunch);
    EXPECT_THAT(outcome.answers, ElementsAre(R"({"_launches":{"type":"int","value":1}})"));
  }
}

TEST(HeadlessRunner, RealTimeRunsTheSameFrames) {
  RunOptions options = InMemory();
  options.realtime = true;
  options.seconds = 0.05f;  // three frames: the suite stays quick
  // 0.05 seconds are 3 frames at 60 a second, and the key press takes one more, so the state shows
  // frame 4 at 4/60 = 0.066667.
  const Outcome outcome = RunGame(options, "key Space\nstate\n");
  EXPECT_THAT(outcome.answers,
              ElementsAre("ok", R"({"time":0.066667,"frame":4,"objects":0,"tags":{}})"));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(HeadlessRunner, PlaysASceneFileAndEndsWithExitCodeTwoOnABrokenOne) {
  ScratchFolder folder;
  RunOptions options = InMemory();
  // The loader adds nothing to the world, so the one object and its tag counted below come from
  // the scene file.
  options.scene = folder.Write("yard.json", R"({"objects": [{"name": "Yard", "tag": "Yard"}]})");
  Outcome outcome = RunGame(options, "state\n");
  EXPECT_EQ(outcome.exitCode, 0);
  ASSERT_EQ(outcome.answers.size(), 1u);
  EXPECT_EQ(outcome.answers[0], R"({"time":0.0,"frame":0,"objects":1,"tags":{"Yard":1}})");

  // The name is a number where a string is expected. The run ends before standard input is
  // answered, and the log names the element by its index.
  options.scene = folder.Write("broken.json", R"({"objects": [{"name": 3}]})");
  outcome = RunGame(options, "state\n");
  EXPECT_EQ(outcome.exitCode, kUsageExitCode);
  EXPECT_TRUE(outcome.answers.empty());
  EXPECT_TRUE(outcome.Logged("broken.json: objects[0]: expected an object with a \"name\""));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

/// A scene of the game's Wallet alone, saved in `folder`.
RunOptions WalletGame(const ScratchFolder& folder) {
  RunOptions options;
  options.headless = true;
  // The save is a file in the folder, so another run with these options finds the money the last
  // one left.
  options.save = folder.path() / "save.db";
  options.scene = folder.Write("wallet.json", R"({"objects": [{"name": "Core", "components": [
      {"type": "Wallet"}]}]})");
  return options;
}

TEST(HeadlessRunner, SceneFilesMayUseTheGamesComponentsAndTheirSavesLast) {
  ScratchFolder folder;
  const RunOptions options = WalletGame(folder);
  // The first run starts at 20.0 and adds 5.5. The second loads the same scene again yet answers
  // 25.5, so the saved amount wins over the starting one.
  Outcome first = RunGame(options, "call * Wallet GetMoney\ncall * Wallet AddMoney 5.5\n");
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_THAT(first.answers, ElementsAre("20.0", "ok")) << "a fresh save starts with 20 coins";
  Outcome second = RunGame(options, "call * Wallet GetMoney\n");
  EXPECT_THAT(second.answers, ElementsAre("25.5"));
}

TEST(HeadlessRunner, AnswersThatCannotBeWrittenStopTheRunAfterSaving) {
  for (const bool fromScript : {true, false}) {
    SCOPED_TRACE(fromScript ? "script" : "standard input");
    ScratchFolder folder;
    RunOptions options = WalletGame(folder);
    // Two commands with different amounts tell how far the run got: 25.5 means that only the first
    // was played, 125.5 would mean both.
    const std::string played = "call * Wallet AddMoney 5.5\ncall * Wallet AddMoney 100\n";
    if (fromScript) options.script = folder.Write("play.txt", played);
    std::ostream closed(nullptr);  // every write fails, as on a pipe nobody reads any more
    const Outcome outcome = RunGameAnswering(closed, options, fromScript ? "" : played);
    EXPECT_EQ(outcome.exitCode, kOutputClosedExitCode);
    // The message must be logged exactly once, not again for later stages of the run.
    EXPECT_THAT(outcome.log, Contains("standard output is closed; saved and stopping").Times(1));

    // Without this the checking run would play the script again and add to the money before
    // reading it.
    options.script.reset();
    EXPECT_THAT(RunGame(options, "call * Wallet GetMoney\n").answers, ElementsAre("25.5"))
        << "the first command played and was saved; the second never ran";
  }
}

}  // namespace
}  // namespace app
