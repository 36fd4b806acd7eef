/*
 * Tests a machine that turns garbage pieces into boxes, one per countdown. Pieces handed in wait
 * in the machine and the newest is taken first; its type number picks the entry of the place array
 * where the box appears. The countdown is the timer divided by a global speed boost, set when the
 * machine starts and again at each box, so a change of either shows from the next countdown on.
 * The yard class loads the scene, runs the first frame and measures game time until a number of
 * boxes exists.
 */
#include "game/recycling/recycle_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "game/core/garbage_type.h"
#include "game/core/saved_keys.h"
#include "game/game_types.h"
#include "game/monetisation/ads_manager.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/warehouse_place.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// The machine with three material places whose own ids differ from their positions in the
// machine's array, so a box that went by the place's id would land on the wrong one.
constexpr const char* kYard = R"({
  "templates": [
    {"name": "Box", "components": [{"type": "RecycleItem"}],
     "children": [{"name": "Visual", "components": [{"type": "MeshFilter"},
                                                    {"type": "MeshRenderer"}]}]}
  ],
  "objects": [
    {"name": "Places", "children": [
      {"name": "A", "position": [0, 0, 0], "components": [{"type": "WarehousePlace", "id": 2}]},
      {"name": "B", "position": [3, 0, 0], "components": [{"type": "WarehousePlace", "id": 0}]},
      {"name": "C", "position": [6, 0, 0], "components": [{"type": "WarehousePlace", "id": 1}]},
      {"name": "D", "position": [9, 0, 0], "components": [{"type": "WarehousePlace", "id": 3}]},
      {"name": "E", "position": [12, 0, 0], "components": [{"type": "WarehousePlace", "id": 4}]}]},
    {"name": "Progress", "components": [{"type": "Image", "fillMethod": "radial"}]},
    {"name": "Recycle", "components": [{"type": "RecycleMachine",
      "ReceptionPoint": {"ref": "Recycle/Mouth"},
      "_warehousePlace": [{"ref": "Places/A"}, {"ref": "Places/B"}, {"ref": "Places/C"},
                          {"ref": "Places/D"}, {"ref": "Places/E"}],
      "progressImages": {"ref": "Progress", "component": "Image"},
      "boxPrefab": {"template": "Box"}}],
     "children": [{"name": "Mouth", "position": [0, 1, 0]}]}
  ]
})";

constexpr float kFrame = 1.0f / 60.0f;
// A box is made in the frame after its countdown runs out.
constexpr float kFrameSlack = 2.5f * kFrame;

class RecycleYard {
 public:
  // A saved level has to be in the preferences before the scene loads, because the machine reads
  // it when it is created. Without a value nothing is written, as in a new game.
  explicit RecycleYard(std::optional<int> savedLevel = std::nullopt) {
    RegisterGameTypes(engine::TypeRegistry::Global());
    world_.log().SetCapture(true);
    if (savedLevel) Save(world_.prefs(), SavedKeys::RecycleMachineLevel, *savedLevel);
    std::string error;
    loaded_ = engine::LoadScene(world_, "yard.json", kYard, error);
    EXPECT_TRUE(loaded_) << error;
    // This frame also sets the machine's first countdown, from the default timer. A timer or boost
    // that a test sets afterwards does not shorten that countdown.
    if (loaded_) world_.Frame(kFrame);  // starts
  }

  bool loaded() const { return loaded_; }
  engine::World& world() { return world_; }
  RecycleMachine& Machine() {
    return *world_.scene().Find("Recycle")->GetComponent<RecycleMachine>();
  }
  /// The place at `index` of the machine's array.
  WarehousePlace& Place(std::size_t index) { return *Machine()._warehousePlace[index]; }
  // Counts the places at index 0 to 2, so boxes of types 3 and 4 would not be seen here.
  int Boxes() {
    return Place(0).ItemInWarehouse() + Place(1).ItemInWarehouse() + Place(2).ItemInWarehouse();
  }
  float Progress() {
    return world_.scene().Find("Progress")->GetComponent<engine::Image>()->fillAmount();
  }
  void StepFor(float seconds) {
    for (float t = 0.0f; t < seconds - kFrame * 0.5f; t += kFrame) world_.Frame(kFrame);
  }
  /// Game seconds until `count` boxes exist in all, at most `limit`.
  float SecondsUntilBoxes(int count, float limit = 20.0f) {
    // Time counts from this call, so successive calls measure the gaps between boxes. If the boxes
    // exist already the result is 0, and if they fail to come it is about `limit`, far from the
    // intervals the tests expect.
    const double from = world_.time().time();
    while (Boxes() < count && world_.time().time() - from < limit) world_.Frame(kFrame);
    return static_cast<float>(world_.time().time() - from);
  }

 private:
  engine::World world_{binwright::testing::QuietWorld()};
  bool loaded_ = false;
};

TEST(RecycleMachine, MakesTheNewestPieceFirstOnThePlaceAtItsTypesIndex) {
  RecycleYard yard;
  ASSERT_TRUE(yard.loaded());
  RecycleMachine& machine = yard.Machine();
  machine.AddItemInMachine(static_cast<int>(GarbageType::Paper));
  machine.AddItemInMachine(static_cast<int>(GarbageType::Paper));
  machine.AddItemInMachine(static_cast<int>(GarbageType::Plastic));

  yard.SecondsUntilBoxes(1);
  ASSERT_EQ(yard.Place(1).ItemInWarehouse(), 1) << "Plastic, the last handed over, comes first";
  EXPECT_EQ(yard.Place(0).ItemInWarehouse(), 0);
  // Plastic is type 1 and goes to array index 1, where the place has id 0. The two numbers differ,
  // so a mix-up of place id and type shows here.
  EXPECT_EQ(yard.Place(1)._recycleItems.back()->ID, 1)
      << "the box carries the garbage type, not the place's own id 0";

  yard.SecondsUntilBoxes(3);
  EXPECT_EQ(yard.Place(0).ItemInWarehouse(), 2) << "then both Paper boxes, on place index 0";
  EXPECT_EQ(yard.Place(0)._recycleItems.front()->ID, 0);
  EXPECT_EQ(yard.Place(2).ItemInWarehouse(), 0);
  yard.StepFor(5.0f);
  EXPECT_EQ(yard.Boxes(), 3) << "one box per piece";
}

// Boxes after the first take timer / boost: 3.3 / 2 = 1.65 s and 0.7 / 2 = 0.35 s. The timer of
// 0.7 belongs to level 26, as 3.3 - 26 / 10 = 0.7.
TEST(RecycleMachine, TakesItsTimerPerBoxDividedByTheSpeedBoost) {
  struct Row {
    const char* what;
    float timer;  // as the recycle manager sets it: 3.3 - upgrade level / 10
    int speedMultiple;
    float later;  // seconds per box after the first
  };
  const Row rows[] = {
      {"level 0", RecycleMachine::kDefaultRecycleTimer, 1, 3.3f},
      {"level 26", 0.7f, 1, 0.7f},
      {"level 0, speed boost", RecycleMachine::kDefaultRecycleTimer, 2, 1.65f},
      {"level 26, speed boost", 0.7f, 2, 0.35f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RecycleYard yard;
    ASSERT_TRUE(yard.loaded());
    yard.Machine().SetTimer(row.timer);
    yard.StepFor(0.5f);  // a start with nothing to do leaves the countdown alone
    // The boost is a static value that goes back to 1 when a world is created, so it has to be set
    // after the yard is built. Set earlier, it would be lost and the boosted rows would run at
    // plain speed.
    ADSManager::SpeedMultiple = row.speedMultiple;
    for (int i = 0; i < 3; ++i) yard.Machine().AddItemInMachine(0);

    // The first countdown was set when the machine started, from the timer it had then.
    EXPECT_NEAR(yard.SecondsUntilBoxes(1), RecycleMachine::kDefaultRecycleTimer, kFrameSlack);
    EXPECT_NEAR(yard.SecondsUntilBoxes(2), row.later, kFrameSlack);
    EXPECT_NEAR(yard.SecondsUntilBoxes(3), row.later, kFrameSlack);
  }
}

TEST(RecycleMachine, ASpeedBoostEndsWithItsWorld) {
  // Both values are changed before the world exists and must be back at 1 once it does. This keeps
  // a boost set in one test from reaching the next.
  ADSManager::SpeedMultiple = 2;
  ADSManager::MoneyMultiple = 2;
  const engine::World world(binwright::testing::QuietWorld());
  EXPECT_EQ(ADSManager::SpeedMultiple, 1) << "boosts are never saved: a new game runs at 1";
  EXPECT_EQ(ADSManager::MoneyMultiple, 1);
}

TEST(RecycleMachine, APieceArrivingAfterAPauseWaitsTheWholeInterval) {
  RecycleYard yard;
  ASSERT_TRUE(yard.loaded());
  yard.Machine().AddItemInMachine(0);
  yard.SecondsUntilBoxes(1);
  // Had the countdown run during these 10 s, it would be long past zero and the second box would
  // come at once, not after 3.3 s.
  yard.StepFor(10.0f);  // idle: the countdown set at the last box is kept, not run down
  yard.Machine().AddItemInMachine(0);
  EXPECT_NEAR(yard.SecondsUntilBoxes(2), 3.3f, kFrameSlack);
}

// The fill is the remaining countdown divided by the unboosted timer of 3.3 s, so a boosted
// countdown starts at 1.65 / 3.3 = 0.5 and not at 1.
TEST(RecycleMachine, TheProgressImageRunsDownForEachBoxAndRestsWhileIdle) {
  RecycleYard yard;
  ASSERT_TRUE(yard.loaded());
  ADSManager::SpeedMultiple = 2;
  const float before = yard.Progress();
  yard.StepFor(1.0f);
  EXPECT_EQ(yard.Progress(), before) << "not touched while nothing waits";

  yard.Machine().AddItemInMachine(0);
  yard.Machine().AddItemInMachine(0);
  // The first countdown was set before the boost, so it lasts the full 3.3 s and 1.65 s is half of
  // it.
  yard.StepFor(1.65f);
  EXPECT_NEAR(yard.Progress(), 0.5f, 0.02f) << "halfway through the first box, unboosted";
  yard.SecondsUntilBoxes(1);
  // One more frame lets the image take its value from the new countdown.
  yard.world().Frame(kFrame);
  EXPECT_NEAR(yard.Progress(), 0.5f, 0.02f) << "the boost halves the next countdown: from 0.5";
  // Half of the boosted 1.65 s passes, which leaves 0.825 / 3.3 = 0.25.
  yard.StepFor(0.825f);
  EXPECT_NEAR(yard.Progress(), 0.25f, 0.02f);
  yard.SecondsUntilBoxes(2);
  // The image keeps the value it was last given, close to 0, although the countdown for the next
  // box is already set. It moves again when another piece arrives.
  const float rest = yard.Progress();
  EXPECT_LE(rest, 0.02f);
  yard.StepFor(2.0f);
  EXPECT_EQ(yard.Progress(), rest);
}

TEST(RecycleMachine, LoadsItsLevelWhenCreatedAndSavesEachNewLevelAtOnce) {
  RecycleYard fresh;
  ASSERT_TRUE(fresh.loaded());
  EXPECT_EQ(fresh.Machine().GetLevel(), 0);

  RecycleYard saved(3);
  ASSERT_TRUE(saved.loaded());
  EXPECT_EQ(saved.Machine().GetLevel(), 3);
  saved.Machine().AddLevel();
  EXPECT_EQ(saved.Machine().GetLevel(), 4);
  // No frame runs between AddLevel and this read, so the save has to happen inside the call
  // itself.
  EXPECT_EQ(Load(saved.world().prefs(), SavedKeys::RecycleMachineLevel), 4);
}

TEST(RecycleMachine, ASortingModuleBeyondTheHighestSavedLevelHoldsThere) {
  RecycleYard saved(std::numeric_limits<int>::max());
  ASSERT_TRUE(saved.loaded());
  // One more than the highest int would overflow, so both the level and its saved value have to
  // stay where they are.
  saved.Machine().AddLevel();
  EXPECT_EQ(saved.Machine().GetLevel(), std::numeric_limits<int>::max());
  EXPECT_EQ(Load(saved.world().prefs(), SavedKeys::RecycleMachineLevel),
            std::numeric_limits<int>::max());
}

TEST(RecycleMachine, BadInputIsLoggedAndTheRestKeepsWorking) {
  // A negative saved level counts as 0, and the value that was found is logged.
  RecycleYard damaged(-5);
  ASSERT_TRUE(damaged.loaded());
  EXPECT_EQ(damaged.Machine().GetLevel(), 0);
  EXPECT_TRUE(damaged.world().log().Contains("saved Recycle_Machine_level -5 is outside"));

  RecycleYard yard;
  ASSERT_TRUE(yard.loaded());
  // NaN makes every ordered comparison false, so a test for values below zero alone would let it
  // through. Both calls must leave the timer at its default.
  yard.Machine().SetTimer(std::numeric_limits<float>::quiet_NaN());
  yard.Machine().SetTimer(-1.0f);
  EXPECT_EQ(yard.Machine().recycleTimer, RecycleMachine::kDefaultRecycleTimer);

  yard.Machine().AddItemInMachine(2);
  yard.Machine().AddItemInMachine(7);  // no place at index 7
  yard.Machine().AddItemInMachine(-1);
  // With the newest taken first, the two bad pieces stand ahead of the good one. The 12 s leave
  // room for three countdowns of 3.3 s, 9.9 s together, even if each bad piece uses one up.
  yard.StepFor(12.0f);
  EXPECT_EQ(yard.Place(2).ItemInWarehouse(), 1) << "the good piece still becomes a box";
  EXPECT_EQ(yard.Boxes(), 1);
  EXPECT_TRUE(yard.world().log().Contains("no warehouse place for garbage type -1"));
}

}  // namespace
}  // namespace game
