// Runs the built executable as a player's tools do: options, a script, standard input.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "platform/native/sqlite_preference_backend.h"
#include "tests/app/run_process.h"
#include "tests/app/scratch_folder.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Process;
using testing::Quote;
using testing::RunProcess;
using testing::ScratchFolder;

/// The shell command that runs binwright with `arguments` (already quoted where needed) and
/// `environment` ("NAME=value ...", quoted) in front. It plays an empty scene unless the
/// arguments name one: these tests are about the runner, not the yard.
std::string BinwrightCommand(const ScratchFolder& folder, std::string arguments,
                             const std::string& environment = "") {
  // This is a plain text search, so `--scene` anywhere in the arguments keeps the empty scene out.
  // The default file is written again at each call, into the test's own folder, so the folder has
  // to outlive the run. Its "{}" is why the state answers of runs without a scene show
  // "objects":0.
  if (arguments.find("--scene") == std::string::npos) {
    arguments += " --scene " + Quote(folder.Write("empty.json", "{}").string());
  }
  // `env` accepts NAME=value pairs and `-u NAME` alike, so one string can both set and unset
  // variables. The environment and the arguments go into the shell command as they are; quoting is
  // the caller's job. An empty environment leaves just extra spaces.
  return "env " + environment + " " + Quote(BINWRIGHT_EXECUTABLE) + " " + arguments;
}

/// Runs binwright (see `BinwrightCommand`) with `input` on standard input.
Process Binwright(const ScratchFolder& folder, const std::string& arguments,
                  const std::string& input = "", const std::string& environment = "") {
  return RunProcess(folder, BinwrightCommand(folder, arguments, environment), input);
}

// The script is answered first, then standard input. The blank line and the `#` line give no
// answer, an unknown command gives an error without ending the run or changing the exit code, and
// the `state` after `quit` is never answered, which leaves eight lines in all.
TEST(Binwright, AnswersTheScriptAndStandardInputOnStdoutAndLogsOnStderr) {
  ScratchFolder folder;
  const std::filesystem::path script = folder.Write("demo.txt",
                                                    "# walk a bit\n"
                                                    "stick 0.5 0.5\n"
                                                    "\n"
                                                    "wait 1\n"
                                                    "state\n"
                                                    "jump\n"
                                                    "prefs\n");
  // The frame numbers follow from 60 frames a second: `wait 1` ends at frame 60, `--seconds 0.5`
  // adds 30 and `frames 3` adds 3, so the second state shows frame 93 and time 93 / 60 = 1.55. The
  // half second is therefore played before that state is answered.
  const Process run =
      Binwright(folder, "--headless --memory --seconds 0.5 --script " + Quote(script),
                "frames 3\nstate\nquit\nstate\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out,
              ElementsAre("ok", "ok", R"({"time":1.0,"frame":60,"objects":0,"tags":{}})",
                          "error: unknown command 'jump' (help lists the commands)", "{}", "ok",
                          R"({"time":1.55,"frame":93,"objects":0,"tags":{}})", "ok"));
  EXPECT_THAT(run.err, HasSubstr("demo.txt:6: error: unknown command 'jump'"));
  EXPECT_THAT(run.err, Not(HasSubstr("help lists them"))) << "input from a file needs no hint";
}

TEST(Binwright, SomeoneTypingAtATerminalIsToldOnceWhereCommandsGo) {
  ScratchFolder folder;
  // `script` gives the runner a terminal for standard input; the terminal shows both streams.
  const std::string runner = Quote(BINWRIGHT_EXECUTABLE) + " --headless --memory --scene " +
                             Quote(folder.Write("empty.json", "{}").string());
  // The runner command already holds quoted parts and is quoted once more, because `script -c`
  // hands it to a shell of its own. /dev/null takes the transcript that `script` would otherwise
  // leave in a file.
  const Process run =
      RunProcess(folder, "script -qec " + Quote(runner) + " /dev/null", "frames 1\nquit\n");
  std::string shown;
  for (const std::string& line : run.out) shown += line + "\n";
  const std::string hint = "help lists them";
  // This has to be an ASSERT: with no hint at all, `find` and `rfind` below would both return npos
  // and compare equal. Found at the same place from both ends, the hint occurs once.
  ASSERT_THAT(shown, HasSubstr(hint)) << run.err;
  EXPECT_EQ(shown.find(hint), shown.rfind(hint)) << "once";
}

TEST(Binwright, BadCommandLinesExitWithCodeTwoAndTheUsage) {
  ScratchFolder folder;
  // Each case pairs a command line with a piece of the reason expected on stderr. They cover
  // values out of range or not a number, an unknown option, options that exclude each other and a
  // malformed size.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--headless --seed -1", "--seed takes a whole number"},
      {"--headless --seconds nan", "--seconds takes simulated seconds"},
      {"--headless --warp", "unknown option '--warp'"},
      {"--headless --memory --save x.db", "cannot be used together"},
      {"--headless --screenshot a.png", "cannot be used with --headless"},
      {"--size 540", "--size takes WIDTHxHEIGHT"},
  };
  for (const auto& [arguments, reason] : cases) {
    SCOPED_TRACE(arguments);
    // The `state` on standard input is bait: an answer on stdout would mean that the run had
    // started in spite of its bad command line.
    const Process run = Binwright(folder, arguments, "state\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr(reason));
    EXPECT_THAT(run.err, HasSubstr("usage: binwright [--size WxH]"));
  }
}

TEST(Binwright, AMissingScriptExitsWithCodeTwoAndSaysWhich) {
  ScratchFolder folder;
  const std::string missing = (folder.path() / "nowhere.txt").string();
  // Standard input again holds a command that must stay unanswered, so a run whose script cannot
  // be read does not go on to play the rest.
  const Process run =
      Binwright(folder, "--headless --memory --script " + Quote(missing), "state\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.out, IsEmpty());
  EXPECT_THAT(run.err, HasSubstr("cannot read the script '" + missing + "'"));
}

TEST(Binwright, WithoutADisplayAWindowRunSaysSoAndPlaysHeadless) {
  ScratchFolder folder;
  // No `--headless` here: the run asks for a window, and unsetting both display variables makes
  // opening one fail even on a machine with a desktop. The failure is reported but is no error, so
  // the exit code stays 0. One frame is 1 / 60 s, shown as 0.016667.
  const Process run =
      Binwright(folder, "--memory", "frames 1\nstate\n", "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.err, HasSubstr("cannot open a window: "));
  EXPECT_THAT(run.err, HasSubstr("playing headless instead"));
  EXPECT_THAT(run.out, ElementsAre("ok", R"({"time":0.016667,"frame":1,"objects":0,"tags":{}})"));
}

/// Writes `values` into the save at `file` the way the game's store does.
void WriteSave(const std::filesystem::path& file, const engine::PreferenceMap& values) {
  // The empty sink keeps the backend's messages out of the test's output.
  engine::Log log;
  log.SetSink([](engine::Log::Level, std::string_view) {});
  platform::SqlitePreferenceBackend backend(file);
  backend.Open(log);
  engine::PreferenceBatch batch;
  for (const auto& [key, value] : values) batch.changes.emplace(key, value);
  backend.Write(std::move(batch));
  // The flush comes before the backend goes out of scope, so the values are in the file by the
  // time a test starts the runner on it. Leaving the function also ends this use of the save,
  // which matters because a save in use elsewhere is not opened a second time.
  backend.Flush();
}

TEST(Binwright, ASaveIsThereOnTheNextRunUntilFreshClearsIt) {
  ScratchFolder folder;
  const std::filesystem::path save = folder.path() / "save.db";
  // The two value types are there to show that each comes back with its own type. The answer lists
  // the keys in sorted order, so `_level` comes first although it is given second here.
  WriteSave(save, {{"_playerMoney", 20.5f}, {"_level", std::int32_t{4}}});
  const std::string kept =
      R"({"_level":{"type":"int","value":4},"_playerMoney":{"type":"float","value":20.5}})";

  const std::string withSave = "--headless --save " + Quote(save);
  // The order of these four runs matters. The second shows that neither the first run nor playing
  // a few frames changed the save. The third clears it, and the fourth, without `--fresh`, finds
  // it still empty.
  EXPECT_THAT(Binwright(folder, withSave, "prefs\n").out, ElementsAre(kept));
  EXPECT_THAT(Binwright(folder, withSave, "frames 5\nprefs\n").out, ElementsAre("ok", kept));
  EXPECT_THAT(Binwright(folder, withSave + " --fresh", "prefs\n").out, ElementsAre("{}"));
  EXPECT_THAT(Binwright(folder, withSave, "prefs\n").out, ElementsAre("{}"))
      << "--fresh cleared the save itself, not just this run's view of it";
}

TEST(Binwright, AClosedStandardOutputStopsTheRunWithWhatWasPlayedSaved) {
  ScratchFolder folder;
  const std::filesystem::path save = folder.path() / "save.db";
  const std::string wallet = Quote(folder.Write("wallet.json", R"({"objects": [
      {"name": "Core", "components": [{"type": "Wallet"}]}]})"));
  const std::string game = "--headless --save " + Quote(save) + " --scene " + wallet;
  // The amounts tell the outcomes apart. A new wallet holds 20, so the first command alone leaves
  // 25.5, while running both would leave 125.5.
  const std::string played = "call * Wallet AddMoney 5.5\ncall * Wallet AddMoney 100\n";
  // Each pair is the extra options and the standard input. The same commands come once from a
  // script and once from standard input, since both ways have to notice the closed output.
  const std::vector<std::pair<std::string, std::string>> runs = {
      {" --script " + Quote(folder.Write("play.txt", played)), ""},
      {"", played},
  };
  for (const auto& [script, input] : runs) {
    SCOPED_TRACE(script.empty() ? "standard input" : "script");
    // Without this the second case would start from the first one's 25.5 and end at 31.
    std::filesystem::remove(save);
    const Process run =
        testing::RunWithClosedOutput(folder, BinwrightCommand(folder, game + script), input);
    // Code 3 sets a lost output apart from the 2 of a bad command line or an unreadable script.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("error: standard output is closed; saved and stopping"));
    // An ordinary run with its output open reads the save back, so this checks what reached the
    // file and not what the stopped run held in memory.
    EXPECT_THAT(Binwright(folder, game, "prefs\n").out,
                ElementsAre(R"({"_playerForLevelMoney":{"type":"float","value":5.5},)"
                            R"("_playerMoney":{"type":"float","value":25.5}})"))
        << "the first command was played and saved, the second never ran";
  }
}

TEST(Binwright, ASecondCopyOnASaveInUsePlaysFromMemoryAndSaysSo) {
  ScratchFolder folder;
  const std::filesystem::path save = folder.path() / "save.db";
  WriteSave(save, {{"_playerMoney", 1420.0f}});
  engine::Log log;
  log.SetSink([](engine::Log::Level, std::string_view) {});
  // This backend lives until the end of the test, so the save is in use for the whole of the
  // second run. It is declared after the log and the folder and so is destroyed before them.
  platform::SqlitePreferenceBackend first(save);  // the copy that is playing
  first.Open(log);

  const Process second = Binwright(folder, "--headless --save " + Quote(save), "prefs\nflush\n");
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_THAT(second.err, HasSubstr("in use by another copy of the game"));
  EXPECT_THAT(second.err, HasSubstr("headless run: seed 0, save memory, nothing kept"));
  // The saved 1420 must not show up: the second copy starts with empty preferences instead of
  // reading a save it does not own. `flush` is still answered, with both frames at 0.
  EXPECT_THAT(second.out, ElementsAre("{}", R"({"committedFrame":0,"syncedFrame":0})"));
}

TEST(Binwright, TheDefaultSaveIsInTheUsersDataFolder) {
  ScratchFolder folder;
  const std::filesystem::path data = folder.path() / "data";
  WriteSave(data / "binwright" / "save.db", {{"_tutorialStep", std::int32_t{2}}});
  // HOME points into the scratch folder as well, so a run that ignored XDG_DATA_HOME would miss
  // the prepared save and answer "{}" without touching the real home folder.
  const Process run = Binwright(folder, "--headless", "prefs\n",
                                "XDG_DATA_HOME=" + Quote(data) + " HOME=" + Quote(folder.path()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, ElementsAre(R"({"_tutorialStep":{"type":"int","value":2}})"));

  const std::filesystem::path home = folder.path() / "home";
  // With XDG_DATA_HOME unset the save goes under HOME. That folder does not exist yet, so the run
  // has to create the whole path down to the save, and it does so even though no command changes a
  // preference.
  const Process fallback =
      Binwright(folder, "--headless", "prefs\n", "-u XDG_DATA_HOME HOME=" + Quote(home));
  EXPECT_EQ(fallback.exitCode, 0) << fallback.err;
  EXPECT_TRUE(std::filesystem::exists(home / ".local" / "share" / "binwright" / "save.db"));
}

TEST(Binwright, AnInstalledGamePlaysTheYardFromItsOwnAssetsFolder) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.path() / "assets" / "scenes");
  folder.Write("assets/scenes/yard.json", R"({"objects": [{"name": "InstalledYard"}]})");
  // This calls `RunProcess` directly because `Binwright` would add `--scene` with the empty scene,
  // and the point is which scene is played when none is named. The object's unusual name proves
  // that the yard came from this assets folder, and its missing position reads as the origin.
  const Process run = RunProcess(folder,
                                 "env BINWRIGHT_ASSETS=" + Quote(folder.path() / "assets") + " " +
                                     Quote(BINWRIGHT_EXECUTABLE) + " --headless --memory",
                                 "objects\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out,
              ElementsAre(R"([{"path":"InstalledYard","active":true,"position":[0.0,0.0,0.0]}])"));
}

TEST(Binwright, TheYardStartsFromAFreshSaveWithTwentyCoinsAtLevelOne) {
  ScratchFolder folder;
  const std::filesystem::path script =
      folder.Write("fresh.txt", "state\nstick 0 1\nwait 1\nstate\nwalkto 3 -2\n");
  const Process run = Binwright(folder,
                                "--headless --fresh --scene " + Quote(BINWRIGHT_YARD) + " --save " +
                                    Quote((folder.path() / "save.db").string()) + " --script " +
                                    Quote(script.string()),
                                "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // One answer a command: 0 and 3 are the states, 1 and 2 the "ok" of `stick` and `wait`, and 4
  // the result of `walkto`. The size is asserted first because the indexes below depend on it.
  ASSERT_EQ(run.out.size(), 5u) << run.err;
  // Levels count from 0 in the data and from 1 in the text, so level 0 reads "Level 1". Matching
  // raw text also pins the order of these fields.
  EXPECT_THAT(run.out[0], HasSubstr(R"("money":20.0,"lifetime":0.0,"moneyText":"20","level":0,)"
                                    R"("levelText":"Level 1","player":{"x":0.0,"y":0.0,"z":0.0,)"));
  const auto moved = nlohmann::json::parse(run.out[3])["player"];
  // Full stick for one second covers about 4 units, so the player's speed is about 4 units a
  // second. The tolerance along z is wider than the one across, where no movement is expected.
  EXPECT_NEAR(moved["z"].get<double>(), 4.0, 0.1) << "a second of full stick along +z";
  EXPECT_NEAR(moved["x"].get<double>(), 0.0, 0.01);
  const auto stopped = nlohmann::json::parse(run.out[4]);
  EXPECT_TRUE(stopped["reached"].get<bool>()) << run.out[4];
}

/// The `state` answers of the yard played from a fresh save by `script` (in the fixtures).
std::vector<nlohmann::json> YardStates(const ScratchFolder& folder, const std::string& script) {
  const Process run =
      Binwright(folder, "--headless --fresh --scene " + Quote(BINWRIGHT_YARD) + " --save " +
                            Quote((folder.path() / "save.db").string()) + " --script " +
                            Quote(std::string(BINWRIGHT_FIXTURES "/") + script));
  // A function that returns a value cannot use ASSERT, so a failed run is recorded and the
  // function carries on. Callers therefore assert the number of states before they index them.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> states;
  for (const std::string& line : run.out) {
    // A state answer is recognised by its first key, "time". Other answers, such as "ok", are
    // dropped, so the result holds one entry for each `state` in the script, in order.
    if (line.starts_with("{\"time\"")) states.push_back(nlohmann::json::parse(line));
  }
  return states;
}

TEST(Binwright, FromAFreshSaveTheStickAloneTurnsGarbageIntoBoxesOnThePaperPlaceAndIntoTheStack) {
  ScratchFolder folder;
  const std::vector<nlohmann::json> states = YardStates(folder, "first_boxes.txt");
  ASSERT_EQ(states.size(), 3u);

  // Three pieces of the first load, which is Paper only, fill a fresh stack.
  EXPECT_EQ(states[0]["bag"]["garbage"], nlohmann::json::parse("[0, 0, 0]"));
  EXPECT_TRUE(states[0]["bag"]["full"].get<bool>());
  EXPECT_EQ(states[0]["garbage"]["carried"], 3);

  // The recycle machine took them and put three Paper boxes on the Paper place.
  EXPECT_EQ(states[1]["garbage"]["carried"], 0);
  EXPECT_EQ(states[1]["places"]["0"], 3);
  EXPECT_TRUE(states[1]["recycleQueue"].empty());

  // Standing on the place fills the stack again, with boxes this time.
  EXPECT_EQ(states[2]["bag"]["boxes"], nlohmann::json::parse("[0, 0, 0]"));
  EXPECT_TRUE(states[2]["bag"]["garbage"].empty());
  EXPECT_EQ(states[2]["places"]["0"], 0);
}

/// The price still owed on the pad at `path` in a `state` answer; -1 when it is not shown.
double PadPrice(const nlohmann::json& state, const std::string& path) {
  // The state must have a `pads` array, since `operator[]` on a const json does not add a missing
  // key. The -1 for an absent pad lies below any price owed, so the callers' lower bound of 1 also
  // catches a pad that is not there.
  for (const nlohmann::json& pad : state["pads"]) {
    if (pad["path"] == path) return pad["price"].get<double>();
  }
  return -1.0;
}

TEST(Binwright, HalfPaidBuildAndUpgradePadsAskForWhatIsStillOwedAfterARestart) {
  const std::string kBuildPad = "Yard/Production/BuildPad0";
  const std::string kUpgradePad = "Yard/Production/Machine0/UpgradePad";
  ScratchFolder folder;
  // A game past its tutorial, whose starts keep the save rather than begin a new game.
  const std::filesystem::path save = folder.path() / "save.db";
  WriteSave(save, {{"Tutorial", std::int32_t{1}}});
  const std::string game = "--headless --scene " + Quote(BINWRIGHT_YARD) + " --save " +
                           Quote(save.string());
  // Each call is a process of its own on the same save, so nothing passes from one to the next
  // except through the file. When several states are answered the last one is returned, and a null
  // value when there is none.
  const auto play = [&](const std::string& options, const std::string& commands) {
    const Process run = Binwright(folder, game + options, commands);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json state;
    for (const std::string& line : run.out) {
      if (line.starts_with("{\"time\"")) state = nlohmann::json::parse(line);
    }
    return state;
  };
  // Part of machine 0's build price of 10 is paid, then the game is closed.
  const double owed =
      PadPrice(play("", "walkto -2.9 -9.5\nwait 0.4\nstate\nquit\n"), kBuildPad);
  // The bounds prove that the payment was really cut short: below 9 at least one of the 10 units
  // has been paid, and above 1 there is still a whole unit to ask for after the restart.
  ASSERT_GT(owed, 1.0);
  ASSERT_LT(owed, 9.0);
  const nlohmann::json resumed = play("", "state\n");
  // A restart drops the fraction of a unit still owed: a pad left at 6.4 would ask for 6.
  EXPECT_DOUBLE_EQ(PadPrice(resumed, kBuildPad), std::trunc(owed)) << "the whole units owed";
  EXPECT_FALSE(resumed["machines"][0]["built"].get<bool>());

  // The build is finished, then part of the first upgrade (10) is paid before closing again.
  const double upgradeOwed =
      PadPrice(play("", "walkto -2.9 -9.5\nwait 2\nwalkto -4.5 -11.1\nwait 0.5\nstate\nquit\n"),
               kUpgradePad);
  ASSERT_GT(upgradeOwed, 1.0);
  ASSERT_LT(upgradeOwed, 9.0);
  const nlohmann::json upgrading = play("", "state\n");
  EXPECT_TRUE(upgrading["machines"][0]["built"].get<bool>());
  // A part payment must not raise the machine's level; what it does change is the price on the
  // pad.
  EXPECT_EQ(upgrading["machines"][0]["level"], 0);
  EXPECT_DOUBLE_EQ(PadPrice(upgrading, kUpgradePad), std::trunc(upgradeOwed));
}

TEST(Binwright, FromAFreshSaveStandingOnThePadBuildsMachineZeroWhichTurnsCarriedBoxesIntoProducts) {
  ScratchFolder folder;
  const std::vector<nlohmann::json> states = YardStates(folder, "first_machine.txt");
  ASSERT_EQ(states.size(), 2u);

  // The starting money built machine 0, which raised the level; the stack went into its pile.
  const nlohmann::json& built = states[0];
  // Building is what takes the level from 0 to 1, and the price comes out of the 20 coins a new
  // game starts with. Place 100 is where machine 0 puts its products.
  EXPECT_TRUE(built["machines"][0]["built"].get<bool>());
  EXPECT_EQ(built["level"], 1);
  EXPECT_EQ(built["levelText"], "Level 2");
  EXPECT_LT(built["money"].get<double>(), 20.0);
  EXPECT_TRUE(built["bag"]["boxes"].empty());
  EXPECT_EQ(built["places"]["100"], 2) << "the two a new game starts with, no product yet";
  for (const nlohmann::json& pad : built["pads"]) {
    EXPECT_NE(pad["path"], "Yard/Production/BuildPad0") << "the build pad is gone";
  }

  // Every box rode the conveyor and came out as a product beside the starter two.
  const nlohmann::json& later = states[1];
  // An empty pile and an empty conveyor mean that no box is still on its way, so all three carried
  // boxes count: 2 + 3 = 5 products. Machine 1 stays unbuilt, as nothing has been paid for it.
  EXPECT_EQ(later["machines"][0]["pile"], 0);
  EXPECT_EQ(later["machines"][0]["conveyor"], 0);
  EXPECT_EQ(later["places"]["100"], 5);
  EXPECT_FALSE(later["machines"][1]["built"].get<bool>());
}

TEST(Binwright, DesignEventsAreAppendedBesideTheSaveAndNotWrittenWithMemory) {
  ScratchFolder folder;
  // The states are not needed here. The run is made for the event file it leaves next to save.db,
  // one JSON object a line.
  YardStates(folder, "first_machine.txt");
  std::ifstream in(folder.path() / "analytics.jsonl");
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front()["name"], "Tutorial_START") << "a first game begins with its tutorial";
  // The event is looked up by name, since its place among the others is of no interest here.
  const auto unlock = std::find_if(events.begin(), events.end(), [](const nlohmann::json& event) {
    return event["name"] == "UNLOCK_Machines_id0";
  });
  ASSERT_NE(unlock, events.end()) << "building machine 0";
  EXPECT_EQ((*unlock)["value"], 1.0);
  EXPECT_GT((*unlock)["time"].get<double>(), 0.0);

  // A second folder keeps the first run's event file out of the check. XDG_DATA_HOME points into
  // it, so events written to the default place would turn up at the path tested below.
  ScratchFolder memory;
  const Process run =
      Binwright(memory,
                "--headless --memory --scene " + Quote(BINWRIGHT_YARD) + " --script " +
                    Quote(std::string(BINWRIGHT_FIXTURES "/") + "first_machine.txt"),
                "", "XDG_DATA_HOME=" + Quote(memory.path().string()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(memory.path() / "binwright" / "analytics.jsonl"));
}

TEST(Binwright, AfterTheGarbageHandOverTheCompassLeadsToWhereTheMachinePutsBoxesOut) {
  ScratchFolder folder;
  // The first load carried into the recycle machine, as first_boxes.txt begins.
  const std::filesystem::path script =
      folder.Write("hand_over.txt",
                   "wait 3\nstick 0 1\nwait 1.8\nstick 0 0\nstick 0.46 -0.89\nwait 1.2\n"
                   "stick 0 0\nwait 3\nstate\n");
  const Process run = Binwright(folder,
                                "--headless --memory --scene " + Quote(BINWRIGHT_YARD) +
                                    " --script " + Quote(script.string()),
                                "get Core CompassManager RecycleMachinePoint\n"
                                "get Yard/RecycleMachine RecycleMachine _warehousePlace\n"
                                "objects Yard/Player/Compass\n"
                                "objects Yard/RecycleMachine/Places/Paper\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.size(), 13u) << run.err;
  // The hand-over has to be complete before the rest means anything, because the compass is
  // expected to point at the boxes once the garbage has been handed over.
  ASSERT_EQ(nlohmann::json::parse(run.out[8])["garbage"]["carried"], 0) << run.out[8];

  const auto point = nlohmann::json::parse(run.out[9]);
  const auto places = nlohmann::json::parse(run.out[10]);
  ASSERT_EQ(point.size(), 1u);
  // Comparing references shows that both fields hold the very same object, not two that happen to
  // stand at one position.
  EXPECT_EQ(point[0]["ref"], places[0]["ref"]) << "the point is the machine's first place";

  // The compass turns its arrow toward the place: compare directions on the ground.
  const auto compass = nlohmann::json::parse(run.out[11]);
  const auto place = nlohmann::json::parse(run.out[12])[0]["position"];
  ASSERT_EQ(compass.size(), 2u);
  // Takes x and z and leaves out y, so a difference in height between the arrow and the place does
  // not count.
  const auto at = [](const nlohmann::json& p) {
    return std::pair{p[0].get<double>(), p[2].get<double>()};
  };
  const auto [cx, cz] = at(compass[0]["position"]);
  const auto [ax, az] = at(compass[1]["position"]);
  const auto [px, pz] = at(place);
  // The dot product divided by both lengths is the cosine of the angle between compass-to-arrow
  // and compass-to-place. Above 0.999 the two directions differ by less than about 2.6 degrees.
  // Were either length zero, the quotient would be NaN and the check would fail.
  const double along = (ax - cx) * (px - cx) + (az - cz) * (pz - cz);
  const double lengths = std::hypot(ax - cx, az - cz) * std::hypot(px - cx, pz - cz);
  EXPECT_GT(along / lengths, 0.999) << run.out[11] << "\n" << run.out[12];
}

TEST(Binwright, FromAFreshSaveTheFirstLoopRunsFromGarbageToTheCoinsOfTheFirstOrder) {
  ScratchFolder folder;
  const std::vector<nlohmann::json> states = YardStates(folder, "first_loop.txt");
  ASSERT_EQ(states.size(), 3u);

  // Products from place 100 in the stack, and vehicle 0 waiting for its first, one-piece order.
  const nlohmann::json& carrying = states[0];
  EXPECT_EQ(carrying["bag"]["boxes"], nlohmann::json::parse("[100, 100, 100]"));
  const nlohmann::json& order = carrying["vehicles"][0];
  EXPECT_EQ(order["state"], "Ordering");
  EXPECT_EQ(order["product"], 100);
  EXPECT_EQ(order["total"], 1);

  // One product loaded; the vehicle is finishing and has left its coins.
  const nlohmann::json& delivered = states[1];
  // The bag held three products and the order asked for one, so two are left.
  EXPECT_EQ(delivered["bag"]["boxes"].size(), 2u);
  EXPECT_EQ(delivered["vehicles"][0]["state"], "Finishing");
  EXPECT_EQ(delivered["coins"].back()["value"], order["reward"]);

  // Picking them up credits the order's reward.
  const nlohmann::json& paid = states[2];
  // Money is compared with the first state, so just the reward may have been added between the
  // two. The lifetime figure equals the reward alone: the starting coins are not part of it, and
  // spending has not lowered it.
  EXPECT_DOUBLE_EQ(paid["money"].get<double>(),
                   carrying["money"].get<double>() + order["reward"].get<double>());
  EXPECT_DOUBLE_EQ(paid["lifetime"].get<double>(), order["reward"].get<double>());
}

TEST(Binwright, FromAFreshSaveTheStickAndTheButtonsAlonePlayTheTutorialToItsFinish) {
  const std::string script = std::string(BINWRIGHT_FIXTURES "/") + "first_game_tutorial.txt";
  // What a player has: the stick, time, and presses on the buttons the screen shows.
  std::ifstream lines(script);
  // Guards the fixture itself: a command such as `walkto` or `call` would finish the tutorial in
  // ways a player cannot. The verb is the text up to the first space, or the whole line when there
  // is none.
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.starts_with("#")) continue;
    const std::string verb = line.substr(0, line.find(' '));
    EXPECT_TRUE(verb == "stick" || verb == "wait" || verb == "press") << line;
  }

  ScratchFolder folder;
  const Process run =
      Binwright(folder, "--headless --fresh --scene " + Quote(BINWRIGHT_YARD) + " --save " +
                            Quote((folder.path() / "save.db").string()) + " --script " +
                            Quote(script),
                "state\nanalytics\nprefs\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_GE(run.out.size(), 3u) << run.err;
  // The three commands on standard input are answered last, so they are counted from the end. The
  // fixture can then grow or shrink without changing these indexes.
  const auto state = nlohmann::json::parse(run.out[run.out.size() - 3]);
  const auto events = nlohmann::json::parse(run.out[run.out.size() - 2]);
  const auto prefs = nlohmann::json::parse(run.out.back());

  EXPECT_TRUE(state["tutorial"]["finished"].get<bool>()) << state["tutorial"];
  // This is the same value that the restart test writes by hand to have its save kept.
  EXPECT_EQ(prefs["Tutorial"]["value"], 1) << "the next start keeps this game";
  EXPECT_GT(state["money"].get<double>(), 0.0);
  EXPECT_TRUE(state["machines"][0]["built"].get<bool>());
  EXPECT_TRUE(state["machines"][1]["built"].get<bool>());
  EXPECT_TRUE(state["workers"][0]["active"].get<bool>()) << "the worker the last step hires";
  // The tutorial has to be finished without a single call that starts with ShowRewarded.
  for (const nlohmann::json& call : state["sdk"]) {
    EXPECT_FALSE(call.get<std::string>().starts_with("ShowRewarded")) << call;
  }

  // Every step reported once and in order, then the finish, which reports the last step again.
  std::vector<std::string> tutorial;
  // Other events may come in between and are skipped, but the order of the tutorial's own is kept.
  // The comparison below then catches a missing, repeated or swapped step.
  for (const nlohmann::json& event : events) {
    const std::string name = event["name"];
    if (name.starts_with("Tutorial_STEP_") || name == "Tutorial_FINISH") tutorial.push_back(name);
  }
  std::vector<std::string> expected;
  // Steps 0 to 13, then the finish, then step 13 once more: sixteen names.
  for (int step = 0; step < 14; ++step) expected.push_back("Tutorial_STEP_" + std::to_string(step));
  expected.push_back("Tutorial_FINISH");
  expected.push_back("Tutorial_STEP_13");
  EXPECT_EQ(tutorial, expected);
}

}  // namespace
}  // namespace app
