// The yard's recycling side, played headless through the console as a script would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/play_yard.h"

namespace app {
namespace {

/// Whether the first object of an `objects` answer is active.
bool Shown(const std::string& answer) {
  // Throws, and so fails the test, when the answer is not JSON or the flag is not a boolean.
  return nlohmann::json::parse(answer)[0]["active"].get<bool>();
}

TEST(RecycleYard, TheYardHasItsSortingModulesTheirPadsAndTheRecycleUpgradeWindow) {
  // kPanel is a whole command with its newline, while kCard is only the start of a path that the
  // commands below complete.
  const std::string kPanel = "objects Canvas/RecycleWindow/Panel\n";
  const std::string kCard = "Canvas/RecycleWindow/Panel/Card/";
  // Each command gives one answer line, so answers are indexed by command order: 0 to 4 look at
  // the fresh yard, 5 and 6 walk to the spot, 7 looks at the panel, 8 and 9 press the buttons, 10
  // reads the level, 11 and 12 close the window, and 13 and 14 look again.
  const std::vector<std::string> answers = PlayYard(
      "state\n"
      "get Yard/Sorting/Level TextLabel text\n"
      "get Yard/Sorting/Upgrade/Price TextLabel text\n"
      "get " +
      kCard + "Upgrade/Price TextLabel text\n" + kPanel + "teleport 6.33 2.04\nwait 0.5\n" +
      kPanel + "press " + kCard +
      "Ad\n"
      "press " +
      kCard +
      "Upgrade\n"
      "get Yard/Sorting/Level TextLabel text\n"
      "press " +
      kCard + "Close\nwait 0.2\n" + kPanel + "state\n",
      SeedFinishedTutorial);
  // A command added or removed above shifts the indexes below, and this fatal check stops the test
  // when the count no longer fits.
  ASSERT_EQ(answers.size(), 15u);

  const auto fresh = nlohmann::json::parse(answers[0]);
  EXPECT_EQ(fresh["modules"], nlohmann::json::parse(R"([
    {"id": 0, "built": true}, {"id": 1, "built": false}, {"id": 2, "built": false},
    {"id": 3, "built": false}, {"id": 4, "built": false}])"));
  EXPECT_EQ(fresh["recycleLevel"], 0);
  EXPECT_DOUBLE_EQ(fresh["recycleTimer"].get<double>(), 3.3);
  // Keeps only the recycling pads, in the order the state lists them. ElementsAre then fails on a
  // missing pad, an extra one or a changed order; module 0 is built already and has none.
  std::vector<std::pair<std::string, double>> modulePads;
  for (const auto& pad : fresh["pads"]) {
    if (pad["type"] == "Recycle") modulePads.emplace_back(pad["path"], pad["price"]);
  }
  EXPECT_THAT(modulePads, ::testing::ElementsAre(::testing::Pair("Yard/Sorting/BuildPad1", 50.0),
                                                 ::testing::Pair("Yard/Sorting/BuildPad2", 120.0),
                                                 ::testing::Pair("Yard/Sorting/BuildPad3", 350.0),
                                                 ::testing::Pair("Yard/Sorting/BuildPad4", 800.0)));
  EXPECT_EQ(answers[1], R"("lvl 1")");
  EXPECT_EQ(answers[2], R"("15")");
  EXPECT_EQ(answers[3], R"("15")");
  EXPECT_FALSE(Shown(answers[4]));

  EXPECT_TRUE(Shown(answers[7])) << "walking onto the spot opens the window";
  EXPECT_EQ(answers[8], "ok") << "the ad button asks for the recycle-upgrade reward";
  EXPECT_EQ(answers[10], R"("lvl 2")") << "the starting 20 coins pay for the first upgrade";
  EXPECT_FALSE(Shown(answers[13]));
  const auto upgraded = nlohmann::json::parse(answers[14]);
  EXPECT_EQ(upgraded["recycleLevel"], 1);
  // 20 coins less the price of 15 leave 5, so the advertisement button pressed earlier neither
  // paid nor granted anything. The one level gained shortens the timer from 3.3 to 3.2.
  EXPECT_DOUBLE_EQ(upgraded["money"].get<double>(), 5.0);
  EXPECT_DOUBLE_EQ(upgraded["recycleTimer"].get<double>(), 3.2);
}

TEST(RecycleYard, AMachineWhoseMaterialNoModuleSuppliesShowsItsSignUntilTheModuleIsBought) {
  const std::string kSigns =
      "objects Yard/Production/Machine1/NoMaterial\nobjects Yard/Production/Machine2/NoMaterial\n";
  // The purchases go straight to the managers, so neither money nor walking matters. Answers 0 to
  // 2 are the two purchases and the wait, 3 and 4 the signs, 5 the module, and 6 and 7 the signs
  // again, read with no wait in between.
  const std::vector<std::string> answers = PlayYard(
      "call Yard/Production MachinesManager Buy 1\ncall Yard/Production MachinesManager Buy 2\n"
      "wait 0.1\n" +
      kSigns + "call Yard/Sorting RecycleManager Buy 1\n" + kSigns);
  ASSERT_EQ(answers.size(), 8u);
  EXPECT_TRUE(Shown(answers[3])) << "Plastic is not sorted yet";
  EXPECT_TRUE(Shown(answers[4])) << "nor Resin";
  EXPECT_FALSE(Shown(answers[6])) << "the Plastic module is bought";
  // Module 1 supplies only the first of the two machines, so the other must keep its sign.
  EXPECT_TRUE(Shown(answers[7]));
}

/// Where a sphere trigger stands on the ground, and its radius, as the console reports them.
struct Volume {
  std::string path;
  // Height is left out, so two triggers are compared as circles on the ground even if one stands
  // above the other.
  double x, z, radius;
};

TEST(RecycleYard, TheSortingPadsAndTheUpgradeSpotOverlapNoOtherTrigger) {
  const std::vector<std::string> mine = {"Yard/Sorting/Upgrade", "Yard/Sorting/BuildPad1",
                                         "Yard/Sorting/BuildPad2", "Yard/Sorting/BuildPad3",
                                         "Yard/Sorting/BuildPad4"};
  // The sorting side's own triggers come first, so an index below mine.size() means one of them in
  // every list built from this one.
  std::vector<std::string> paths = mine;
  for (const char* other :
       {"Yard/RecycleMachine", "Yard/RecycleMachine/Places/Paper", "Yard/Production/BuildPad0",
        "Yard/Production/BuildPad1", "Yard/Production/BuildPad2", "Yard/Production/Machine1",
        "Yard/Production/Machine2", "Yard/FirstCoin/Bundle"}) {
    paths.emplace_back(other);
  }
  std::string commands;
  for (const std::string& path : paths) {
    // Two commands for each path put its position at answer 2i and its collider at 2i + 1.
    commands += "objects " + path + "\ninspect " + path + " SphereCollider\n";
  }
  const std::vector<std::string> answers = PlayYard(commands);
  ASSERT_EQ(answers.size(), 2 * paths.size());
  std::vector<Volume> volumes;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const auto at = nlohmann::json::parse(answers[2 * i])[0]["position"];
    const auto collider = nlohmann::json::parse(answers[2 * i + 1]);
    // An object without a sphere collider fails here with its path and the console's answer,
    // before the numbers are read.
    ASSERT_TRUE(collider.contains("radius")) << paths[i] << ": " << answers[2 * i + 1];
    // The collider's centre is an offset from its object, so the two are added to get the place on
    // the ground.
    volumes.push_back({paths[i], at[0].get<double>() + collider["center"][0].get<double>(),
                       at[2].get<double>() + collider["center"][2].get<double>(),
                       collider["radius"].get<double>()});
  }
  // The outer loop takes the 5 own triggers and the inner one all that follow, so each pair is
  // tested once: 10 pairs among themselves and 40 with the 8 others. Two of the others are not
  // compared with each other.
  for (std::size_t i = 0; i < mine.size(); ++i) {
    for (std::size_t j = i + 1; j < volumes.size(); ++j) {
      const double apart = std::hypot(volumes[i].x - volumes[j].x, volumes[i].z - volumes[j].z);
      // The comparison is strict, so circles that just touch fail as well.
      EXPECT_GT(apart, volumes[i].radius + volumes[j].radius)
          << volumes[i].path << " and " << volumes[j].path;
    }
  }
}

}  // namespace
}  // namespace app
