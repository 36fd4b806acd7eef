// The bot plays a first game on the built executable: how far it gets, and whether the save
// holds what the game shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "tests/app/bot/bot_lines.h"
#include "tests/app/run_process.h"
#include "tests/app/scratch_folder.h"

namespace app {
namespace {

using testing::BotLines;
using testing::Quote;
using testing::RunProcess;
using testing::ScratchFolder;
using testing::SortBotLines;

/// Simulated minutes a first game may take: to finish the tutorial, and to build the fifth
/// machine, which opens the second area.
constexpr double kTutorialSeconds = 10 * 60;
constexpr double kSecondAreaSeconds = 60 * 60;
/// And to build all nine.
constexpr double kAllMachinesSeconds = 240 * 60;

/// The saved integer under `key`; 0 when absent, as the game reads it.
int Saved(const nlohmann::json& prefs, const std::string& key) {
  return prefs.contains(key) ? prefs[key]["value"].get<int>() : 0;
}

TEST(BotEndToEnd, AFirstGameFinishesTheTutorialAndOpensTheSecondAreaInTimeAndSavesWhatItShows) {
  ScratchFolder folder;
  const testing::Process run = RunProcess(
      folder,
      Quote(BINWRIGHT_EXECUTABLE) + " --headless --fresh --seed 1 --bot --seconds " +
          std::to_string(static_cast<int>(kSecondAreaSeconds)) + " --scene " +
          Quote(BINWRIGHT_YARD) + " --save " + Quote((folder.path() / "save.db").string()),
      "state\nprefs\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const BotLines lines = SortBotLines(run.out);
  ASSERT_EQ(lines.answers.size(), 2u) << run.err;

  ASSERT_TRUE(lines.TimeOf("tutorial finished").has_value());
  EXPECT_LE(*lines.TimeOf("tutorial finished"), kTutorialSeconds);
  ASSERT_TRUE(lines.TimeOf("machine 4").has_value()) << (*lines.summary)["bought"];
  ASSERT_TRUE(lines.TimeOf("area 1").has_value());
  EXPECT_LE(*lines.TimeOf("area 1"), kSecondAreaSeconds);

  // What the game shows is what its store holds.
  const nlohmann::json state = nlohmann::json::parse(lines.answers[0]);
  const nlohmann::json prefs = nlohmann::json::parse(lines.answers[1]);
  EXPECT_EQ(Saved(prefs, "Tutorial"), 1);
  EXPECT_EQ(Saved(prefs, "_playerLevel"), state["level"].get<int>());
  EXPECT_NEAR(prefs["_playerMoney"]["value"].get<double>(), state["money"].get<double>(), 0.01);
  for (const nlohmann::json& machine : state["machines"]) {
    const std::string id = std::to_string(machine["id"].get<int>());
    SCOPED_TRACE("machine " + id);
    EXPECT_EQ(Saved(prefs, "Machines" + id), machine["built"].get<bool>() ? 1 : 0);
    if (machine["built"].get<bool>()) {
      EXPECT_EQ(Saved(prefs, "Machines_Level" + id), machine["level"].get<int>());
    }
  }
  for (const nlohmann::json& module : state["modules"]) {
    const std::string id = std::to_string(module["id"].get<int>());
    // Module 0 comes built with the yard and has no key of its own.
    if (id == "0") continue;
    EXPECT_EQ(Saved(prefs, "Recycle_Machines" + id), module["built"].get<bool>() ? 1 : 0) << id;
  }
  for (const nlohmann::json& worker : state["workers"]) {
    const std::string id = std::to_string(worker["hireId"].get<int>());
    EXPECT_EQ(Saved(prefs, "Worker_IsActive" + id), worker["active"].get<bool>() ? 1 : 0) << id;
  }
}

/// What a player has bought, as `state` shows it: machines with their levels, modules, vehicle
/// places, workers, the character's upgrades and whether the tutorial is done.
nlohmann::json Bought(const nlohmann::json& state) {
  nlohmann::json bought;
  for (const nlohmann::json& machine : state["machines"]) {
    bought["machines"].push_back({machine["built"], machine["level"]});
  }
  bought["modules"] = state["modules"];
  for (const nlohmann::json& vehicle : state["vehicles"])
    bought["vehicles"].push_back(vehicle["open"]);
  for (const nlohmann::json& worker : state["workers"])
    bought["workers"].push_back(worker["active"]);
  bought["upgrades"] = state["upgrades"];
  bought["recycleLevel"] = state["recycleLevel"];
  bought["tutorial"] = state["tutorial"]["finished"];
  return bought;
}

/// Where the first run stops: a simulated time drawn from a fixed seed, or
/// BINWRIGHT_STOP_SECONDS to try another.
double StopSeconds() {
  if (const char* given = std::getenv("BINWRIGHT_STOP_SECONDS")) return std::atof(given);
  std::mt19937 random(20261224);
  return std::uniform_real_distribution<double>(120.0, 2.0 * 60 * 60)(random);
}

TEST(BotEndToEnd, AGameStoppedAtAnyTimeGoesOnFromItsSaveWithNothingLostToAllNineMachines) {
  ScratchFolder folder;
  const std::string game = Quote(BINWRIGHT_EXECUTABLE) + " --headless --seed 1 --scene " +
                           Quote(BINWRIGHT_YARD) + " --save " +
                           Quote((folder.path() / "save.db").string());
  const double stop = StopSeconds();
  SCOPED_TRACE("stopped after " + std::to_string(stop) + " simulated seconds");
  const auto play = [&](const std::string& options, const std::string& input) {
    const testing::Process run = RunProcess(folder, game + options, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return SortBotLines(run.out);
  };

  const BotLines first = play(" --fresh --bot --seconds " + std::to_string(stop), "state\n");
  ASSERT_EQ(first.answers.size(), 1u);
  const nlohmann::json before = nlohmann::json::parse(first.answers[0]);

  // Reopened, the game shows everything that was bought, and the money.
  const BotLines reopened = play("", "state\n");
  ASSERT_EQ(reopened.answers.size(), 1u);
  const nlohmann::json after = nlohmann::json::parse(reopened.answers[0]);
  EXPECT_EQ(Bought(after), Bought(before));
  EXPECT_NEAR(after["money"].get<double>(), before["money"].get<double>(), 0.01);
  EXPECT_GE(after["lifetime"].get<double>(), before["lifetime"].get<double>());

  // The bot goes on from there to the last machine.
  const BotLines rest =
      play(" --bot --seconds " + std::to_string(kAllMachinesSeconds - stop), "state\n");
  ASSERT_EQ(rest.answers.size(), 1u);
  const nlohmann::json end = nlohmann::json::parse(rest.answers[0]);
  for (const nlohmann::json& machine : end["machines"]) {
    EXPECT_TRUE(machine["built"].get<bool>()) << "machine " << machine["id"];
  }
}

}  // namespace
}  // namespace app
