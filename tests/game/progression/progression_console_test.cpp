/*
 * Pins the JSON that the console's State() gives for progression: pads, areas, the rating prompt,
 * upgrade levels and the tutorial. Each test attaches the progression part to a console over an
 * empty world, checks that the key is absent, then builds the components and compares the dumped
 * text, so the order of keys and the form of numbers count too. The scene is read anew at each
 * State() call, which is why objects may be created after the console.
 */
#include "game/progression/progression_console.h"

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/player_data.h"
#include "game/progression/rate_us_manager.h"
#include "game/progression/tutorial_manager.h"
#include "game/progression/ui_button_interactable.h"
#include "game/progression/unlock_area_manager.h"
#include "game/progression/upgrade_manager.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

TEST(ProgressionConsole, StateListsThePadsShownWithWhatTheyStillOwe) {
  engine::World world(binwright::testing::QuietWorld());
  engine::Console console(world);
  AddProgressionConsole(console);
  EXPECT_FALSE(console.State().contains("pads")) << "a scene without pads keeps today's keys";

  engine::GameObject& yard = world.scene().CreateObject("Yard");
  engine::GameObject& build = world.scene().CreateObject("Build", &yard.transform());
  // Halves and quarters are exact in binary, so these coordinates print without rounding digits.
  build.transform().SetPosition({2.5f, 0.0f, -1.25f});
  // The first argument is the price and the second the id, as the expected text shows.
  build.AddComponent<UI_Button_Interactable>().SetPrice(150, 3);
  engine::GameObject& upgrade = world.scene().CreateObject("Upgrade");
  auto& upgradePad = upgrade.AddComponent<UI_Button_Interactable>();
  upgradePad._objectType = InteractiveObjectType::MachineUpgrade;
  upgradePad.SetPrice(90, 1);
  // Overwritten after SetPrice to stand for a pad partly paid: the state must report the 89.5 left
  // and not the 90 asked at first.
  upgradePad._price = 89.5f;
  upgradePad._isActive = true;
  // This pad must be missing from the list below, which holds two entries for three pads.
  engine::GameObject& hidden = world.scene().CreateObject("Hidden");
  hidden.AddComponent<UI_Button_Interactable>();
  hidden.SetActive(false);

  EXPECT_EQ(console.State()["pads"].dump(),
            R"([{"path":"Yard/Build","type":"Machine","id":3,"price":150.0,"x":2.5,"z":-1.25,)"
            R"("active":false},{"path":"Upgrade","type":"MachineUpgrade","id":1,"price":89.5,)"
            R"("x":0.0,"z":0.0,"active":true}])");
  build.SetActive(false);
  upgrade.SetActive(false);
  EXPECT_EQ(console.State()["pads"], nlohmann::ordered_json::array())
      << "every pad hidden: the key stays, empty";
}

TEST(ProgressionConsole, StateListsTheAreasWithWhetherTheyAreOpenAndWhetherThePromptIsReady) {
  engine::World world(binwright::testing::QuietWorld());
  engine::Console console(world);
  AddProgressionConsole(console);
  EXPECT_FALSE(console.State().contains("areas"));
  EXPECT_FALSE(console.State().contains("rateUsReady"));

  PlayerData* level = nullptr;
  RateUsManager* rateUs = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    level = &scene.CreateObject("Level").AddComponent<PlayerData>();
    auto& areas = scene.CreateObject("Areas").AddComponent<UnlockAreaManager>();
    // One AddLevel is enough for the needs 0 and 1 but not for 5, so the list shows both outcomes.
    for (const int needLevel : {0, 1, 5}) areas.unlockItems.emplace_back().NeedLevel = needLevel;
    rateUs = &scene.CreateObject("RateUs").AddComponent<RateUsManager>();
  });
  level->AddLevel();
  rateUs->IsReady = true;
  EXPECT_EQ(console.State()["areas"].dump(),
            R"([{"needLevel":0,"open":true},{"needLevel":1,"open":true},)"
            R"({"needLevel":5,"open":false}])");
  EXPECT_EQ(console.State()["rateUsReady"], true);
}

TEST(ProgressionConsole, StateListsTheUpgradeLevelsCapacityFirst) {
  engine::World world(binwright::testing::QuietWorld());
  engine::Console console(world);
  AddProgressionConsole(console);
  EXPECT_FALSE(console.State().contains("upgrades")) << "a scene without upgrades keeps its keys";

  // Stored before the component exists, as an earlier run would have left it, so the manager picks
  // the 4 up from the save.
  world.prefs().SetInt("UserUpgradeLevel1", 4);
  auto& upgrades = world.scene().CreateObject("Upgrades").AddComponent<UpgradeManager>();
  // Raises the first level from nothing saved to 1 and leaves the second at its 4.
  upgrades.AdsUpgrade(0);
  EXPECT_EQ(console.State()["upgrades"].dump(), "[1,4]");
}

TEST(ProgressionConsole, StateFollowsTheTutorialToItsFinishAndAfter) {
  engine::World world(binwright::testing::QuietWorld());
  engine::Console console(world);
  AddProgressionConsole(console);
  EXPECT_FALSE(console.State().contains("tutorial")) << "a scene without one says nothing";

  TutorialManager* tutorial = nullptr;
  world.scene().Load([&tutorial](engine::Scene& scene) {
    tutorial = &scene.CreateObject("Tutorial").AddComponent<TutorialManager>();
    tutorial->tutorialText = {"Pick up the garbage", "Carry it to the recycle machine"};
  });
  EXPECT_EQ(console.State()["tutorial"].dump(),
            R"({"step":0,"text":"Pick up the garbage","finished":false})");
  // The first report moves to step 1, the last one that has a text here. The second ends the
  // tutorial, and the save keeps the 1 reached, not the 14 reported.
  tutorial->NextStep(1, 0);
  tutorial->NextStep(14, 0);
  // The finished tutorial is removed during this frame. Afterwards the step can come only from the
  // save, which holds no text, hence the empty string.
  world.Frame(world.time().fixedDeltaTime());
  EXPECT_EQ(console.State()["tutorial"].dump(), R"({"step":1,"text":"","finished":true})")
      << "gone, the tutorial is told by the save";
}

}  // namespace
}  // namespace game
