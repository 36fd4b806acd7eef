// The yard's second area, world map, settings and rating popups, played headless through the
// console as a script would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_identity.h"
#include "game/progression/store_page.h"
#include "tests/app/play_yard.h"

namespace app {
namespace {

/// The yard's answers to `commands`, each read as JSON (a discarded value when it is not).
std::vector<nlohmann::json> PlayAreasYard(const std::string& commands,
                                          const SaveSeed& seed = {}) {
  std::vector<nlohmann::json> answers;
  for (const std::string& line : PlayYard(commands, seed)) {
    // With exceptions turned off, a line of plain text does not stop the parsing, and later
    // answers keep their index.
    answers.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return answers;
}

// Takes the first entry of an `objects` answer, which must be a non-empty array, since indexing a
// const JSON value does not check bounds.
bool ObjectShown(const nlohmann::json& objectsAnswer) {
  return objectsAnswer[0]["active"].get<bool>();
}

constexpr const char* kArea = "Yard/Areas/SecondArea/";

// The same five queries run at the start, after four AddLevel calls and after a fifth. Each
// command gives one answer, so the rounds begin at 0, at 9 (5 queries and 4 calls) and at 15 (5
// more and 1 call), 20 in all.
TEST(AreasYard, TheSecondAreaOpensAtLevelSixWithItsBay) {
  // The leading std::string makes the joins compile, as two C strings cannot be added.
  const std::string doors = std::string("objects ") + kArea + "LockedDoor\nobjects " + kArea +
                            "OpenedDoor\nobjects " + kArea + "Bay4/Car\nget " + kArea +
                            "Status TextLabel text\n";
  std::string commands = "state\n" + doors;
  for (int level = 0; level < 4; ++level) commands += "call Core PlayerData AddLevel\n";
  commands += "state\n" + doors + "call Core PlayerData AddLevel\nstate\n" + doors;
  const std::vector<nlohmann::json> answers = PlayAreasYard(commands);
  // An ASSERT rather than an EXPECT, because it ends the test before a short list is indexed past
  // its end.
  ASSERT_EQ(answers.size(), 20u);

  // Comparing parsed values ignores spacing and key order but still demands exactly one area with
  // exactly these two fields.
  const nlohmann::json closed = nlohmann::json::parse(R"([{"needLevel": 5, "open": false}])");
  EXPECT_EQ(answers[0]["areas"], closed);
  EXPECT_EQ(answers[0]["rateUsReady"], false);
  EXPECT_TRUE(ObjectShown(answers[1]));
  EXPECT_FALSE(ObjectShown(answers[2]));
  EXPECT_FALSE(ObjectShown(answers[3])) << "no van waits in a closed area";
  EXPECT_EQ(answers[4], "0/5");

  EXPECT_EQ(answers[9]["areas"], closed) << "one level short";
  EXPECT_TRUE(ObjectShown(answers[10]));
  // The label counts the levels added, so the fourth leaves the area closed and only the next one
  // opens it.
  EXPECT_EQ(answers[13], "4/5");

  EXPECT_EQ(answers[15]["areas"], nlohmann::json::parse(R"([{"needLevel": 5, "open": true}])"));
  EXPECT_FALSE(ObjectShown(answers[16]));
  EXPECT_TRUE(ObjectShown(answers[17]));
  EXPECT_TRUE(ObjectShown(answers[18])) << "its van arrives";
  EXPECT_EQ(answers[19], "5/5");
}

// The panel is read five times, at answers 0, 3, 6, 11 and 16: closed, opened by a visit, closed
// by its button, opened by a second visit and closed by a third. The player is moved to 0 0
// between visits so that each one is a new arrival.
TEST(AreasYard, StandingOnTheMapButtonOpensTheMapAndItsCloseButtonClosesIt) {
  const std::string panel = "objects Canvas/WorldMap/Panel\n";
  const std::vector<nlohmann::json> answers =
      PlayAreasYard(panel + "teleport -6.5 -3.5\nwait 1.5\n" + panel +
                    "press Canvas/WorldMap/Panel/Card/Close\nwait 0.2\n" + panel +
                    "teleport 0 0\nwait 0.3\nteleport -6.5 -3.5\nwait 1.5\n" + panel +
                    "teleport 0 0\nwait 0.3\nteleport -6.5 -3.5\nwait 1.5\n" + panel,
                    SeedFinishedTutorial);
  ASSERT_EQ(answers.size(), 17u);
  EXPECT_FALSE(ObjectShown(answers[0]));
  EXPECT_TRUE(ObjectShown(answers[3]));
  EXPECT_FALSE(ObjectShown(answers[6]));
  EXPECT_TRUE(ObjectShown(answers[11])) << "each visit toggles it";
  EXPECT_FALSE(ObjectShown(answers[16]));
}

// Both switches are pressed before either label is read, so the labels show that neither press
// undid the other. The prefs are asked for last, when a saved setting would already have appeared.
TEST(AreasYard, TheSettingsButtonOpensThePopupWhoseSwitchesAreShownForThisRunOnly) {
  const std::string card = "Canvas/Settings/Panel/Card/";
  const std::vector<nlohmann::json> answers = PlayAreasYard(
      "press Canvas/SettingsButton\nwait 0.2\nobjects Canvas/Settings/Panel\npress " + card +
      "MusicOff\npress " + card + "VibrationOff\nget " + card + "MusicState TextLabel text\nget " +
      card + "VibrationState TextLabel text\nprefs\n");
  ASSERT_EQ(answers.size(), 8u);
  EXPECT_TRUE(ObjectShown(answers[2]));
  EXPECT_EQ(answers[5], "MUSIC: OFF");
  EXPECT_EQ(answers[6], "VIBRATION: OFF");
  EXPECT_FALSE(answers[7].contains("_musicOff")) << "settings are not saved";
  EXPECT_FALSE(answers[7].contains("_vibrationOff"));
}

// The three states are answers 0, 4 and 7: nothing open, both windows, then the settings alone.
// The first must be an empty array, not a missing field, and the last shows that closing one
// window leaves the other listed.
TEST(AreasYard, StateListsTheWindowsOpenInSceneOrder) {
  const std::vector<nlohmann::json> answers = PlayAreasYard(
      "state\ncall Canvas/WorldMap WorldMapUI ShowWrapper\npress Canvas/SettingsButton\n"
      "wait 0.2\nstate\ncall Canvas/WorldMap WorldMapUI ShowWrapper\nwait 0.2\nstate\n");
  ASSERT_EQ(answers.size(), 8u);
  EXPECT_EQ(answers[0]["windows"], nlohmann::json::array());
  EXPECT_EQ(answers[4]["windows"],
            nlohmann::json::parse(R"(["Canvas/WorldMap", "Canvas/Settings"])"));
  EXPECT_EQ(answers[7]["windows"], nlohmann::json::parse(R"(["Canvas/Settings"])"))
      << "the map's second call closes it";
}

// Tests the identifier this build really carries rather than a sample, and prints it if the check
// fails.
TEST(AreasYard, TheBuildsApplicationIdentifierMakesAStorePage) {
  EXPECT_TRUE(game::IsStoreIdentifier(ApplicationIdentifier())) << ApplicationIdentifier();
}

}  // namespace
}  // namespace app
