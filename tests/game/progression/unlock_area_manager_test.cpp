/*
 * Checks that an area opens once the player's level reaches the level it needs, both when a run
 * starts and when a level is gained during play. Make builds a fresh world from a saved level, and
 * the tests then look at the doors, the label and the first vehicle's sign and car. No frames are
 * run: the result is expected as soon as the scene has loaded or AddLevel has returned.
 */
#include "game/progression/unlock_area_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "game/core/player_data.h"
#include "game/core/saved_keys.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

/// One area opening at level 5, with its doors, label and first vehicle (whose locked sign and
/// car show whether it was bought), beside the player level.
struct UnlockAreaTest : ::testing::Test {
  /// A new run whose save holds `savedLevel`.
  void Make(int savedLevel) {
    // The old world is destroyed here, so the pointers from an earlier Make are dead until the
    // load below sets them again. Level 0 writes no key and stands for a game without a save.
    world = std::make_unique<engine::World>(binwright::testing::QuietWorld());
    if (savedLevel > 0) Save(world->prefs(), SavedKeys::PlayerLevel, savedLevel);
    world->scene().Load([this](engine::Scene& scene) {
      level = &scene.CreateObject("Level").AddComponent<PlayerData>();
      engine::GameObject& area = scene.CreateObject("Area");
      locked = &scene.CreateObject("Locked");
      opened = &scene.CreateObject("Opened");
      // The opened door and the car start hidden, so the scene begins in the closed state and
      // opening has to change all four objects.
      opened->SetActive(false);
      label = &scene.CreateObject("Label").AddComponent<engine::TextLabel>();
      engine::GameObject& bay = scene.CreateObject("Bay");
      baySign = &scene.CreateObject("Sign");
      bayCar = &scene.CreateObject("Car");
      bayCar->SetActive(false);
      auto& vehicle = bay.AddComponent<VehicleTask>();
      vehicle.ID = 4;
      vehicle.unlockUIObject = baySign;
      vehicle.carInnerObject = bayCar;
      auto& manager = area.AddComponent<UnlockAreaManager>();
      manager.unlockItems.push_back({.NeedLevel = 5,
                                     .LockedDoorObject = locked,
                                     .OpenedDoorObject = opened,
                                     .UnlockStatusText = label,
                                     .OpenFirstVehicle = &vehicle});
      areas = &manager;
    });
  }

  // Open and Closed each require all four objects to agree. A half-opened area fails both, which
  // is why the tests check them separately.
  bool Open() const {
    return !locked->activeSelf() && opened->activeSelf() && !baySign->activeSelf() &&
           bayCar->activeSelf();
  }
  bool Closed() const {
    return locked->activeSelf() && !opened->activeSelf() && baySign->activeSelf() &&
           !bayCar->activeSelf();
  }

  std::unique_ptr<engine::World> world;
  PlayerData* level = nullptr;
  UnlockAreaManager* areas = nullptr;
  engine::GameObject* locked = nullptr;
  engine::GameObject* opened = nullptr;
  engine::GameObject* baySign = nullptr;
  engine::GameObject* bayCar = nullptr;
  engine::TextLabel* label = nullptr;
};

TEST_F(UnlockAreaTest, TheSavedLevelOpensTheAreaAtStartFromItsNeedLevelOn) {
  struct Row {
    int savedLevel;
    bool open;
    const char* label;
  };
  // Levels 4 and 5 sit on both sides of the limit, which is inclusive. The label shows the real
  // level without a cap, so level 9 reads 9/5.
  for (const Row row :
       {Row{0, false, "0/5"}, Row{4, false, "4/5"}, Row{5, true, "5/5"}, Row{9, true, "9/5"}}) {
    SCOPED_TRACE(row.savedLevel);
    Make(row.savedLevel);
    EXPECT_EQ(Open(), row.open);
    EXPECT_EQ(Closed(), !row.open);
    EXPECT_EQ(areas->IsOpen(areas->unlockItems[0]), row.open);
    EXPECT_EQ(label->text, row.label);
  }
}

TEST_F(UnlockAreaTest, GainingTheNeededLevelOpensTheAreaAtOnceAndItStaysOpenAfterARestart) {
  Make(3);
  level->AddLevel();
  EXPECT_TRUE(Closed()) << "one level short";
  EXPECT_EQ(label->text, "4/5");
  level->AddLevel();
  EXPECT_TRUE(Open());
  EXPECT_EQ(label->text, "5/5");
  level->AddLevel();
  EXPECT_TRUE(Open()) << "a later level opens it again and never closes it";
  EXPECT_EQ(label->text, "6/5");

  // The next run has only the saved level to go by.
  Make(Load(world->prefs(), SavedKeys::PlayerLevel));
  EXPECT_TRUE(Open());
}

TEST_F(UnlockAreaTest, AnAreaWithoutItsSceneObjectsStillOpensWhatItHas) {
  Make(0);
  // This item has a needed level but no doors, label or vehicle. It is added after the load, so it
  // is the level gain that has to cope with the absent objects.
  areas->unlockItems.emplace_back().NeedLevel = 1;
  level->AddLevel();
  EXPECT_TRUE(areas->IsOpen(areas->unlockItems[1]));
  // The first area needs level 5 and stays closed at level 1, so each item is judged by its own
  // limit.
  EXPECT_FALSE(areas->IsOpen(areas->unlockItems[0]));
}

}  // namespace
}  // namespace game
