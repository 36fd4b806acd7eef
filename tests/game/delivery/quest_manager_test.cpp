/*
 * Checks which machine, product and amount the next order gets. The two free functions are tested
 * on tables: one gives the highest machine that may be ordered from, the other walks from a start
 * index to one no vehicle is waiting for. GetTask is then run inside an OrdersYard, where each
 * draw also moves a saved counter that grows to 11 and no further. The last tests cover a scene
 * with nothing set up and the entry that shows an order in the list.
 */
#include "game/delivery/quest_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/delivery/ui_task_item.h"
#include "tests/game/delivery/orders_fixture.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// Reads the store and not the manager's field, so a count kept only in memory would be noticed.
std::int32_t SavedCounter(OrdersYard& yard) {
  return Load(yard.world.prefs(), SavedKeys::IndexValue);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The result is the smaller of machinesLevel - 1 and recycleLevel, so (6, 3) gives min(5, 3) = 3.
// With recycleLevel at 4 and six or more machines the second limit falls away, and (6, 4) gives 5.
// At the smallest int the subtraction holds instead of wrapping.
TEST(QuestManager, TheHighestOrderableMachineFollowsTheOpenMaterialsUntilAllAreOpenAndSixBuilt) {
  struct Row {
    int machinesLevel;
    int recycleLevel;
    int highest;
  };
  const Row rows[] = {
      {0, 0, -1},  // nothing built
      {1, 0, 0},
      {2, 0, 0},  // a second machine waits for its material
      {3, 2, 2},
      {2, 4, 1},
      {5, 4, 4},
      {6, 3, 3},  // six machines, but a material still closed
      {6, 4, 5},
      {9, 4, 8},  // all open: every machine built
      {kMax, kMax, kMax - 1},
      {kMin, 0, kMin},  // levels at the limits hold there
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MaxPossibleMachineId(row.machinesLevel, row.recycleLevel), row.highest)
        << "M " << row.machinesLevel << ", recycle level " << row.recycleLevel;
  }
}

// Each awaited index met on the way is struck off the list once, so the list runs out and the walk
// ends. From 1 with {1, 1, 2, 0} it strikes 1, 2, 0 and the second 1, then stops at 2.
TEST(QuestManager, TheWalkSkipsAwaitedIndexesWrapsAndAlwaysEnds) {
  struct Row {
    int start;
    int max;
    std::vector<int> awaiting;
    int index;
  };
  const Row rows[] = {
      {1, 2, {}, 1},           {1, 2, {1}, 2}, {2, 2, {2}, 0},  // past the highest back to 0
      {0, 2, {0, 1, 2}, 0},     // all awaited: ends on an awaited one
      {1, 2, {1, 1, 2, 0}, 2},  // each match struck off once
      {0, -1, {0, 0}, 0},       // no machine: 0, awaited or not
      {kMax, kMax, {kMax}, 0},  // the highest int wraps to 0, not past the int range
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FirstFreeMachineId(row.start, row.max, row.awaiting), row.index)
        << "from " << row.start << " up to " << row.max;
  }
}

TEST(QuestManager, AFreshGamesFirstOrderAsksForTwoOfProductOneHundredAndSavesOne) {
  OrdersYard yard({.places = 0, .machinesLevel = 0, .tutorialFinished = false});
  // Starts the machine on another ID, so the 100 seen later can only come from the draw.
  yard.machines[0]->_machineTriggerID->ID = 0;
  const Order order = yard.quest->GetTask();
  EXPECT_EQ(order.machineIndex, 0) << "no machine bought";
  EXPECT_EQ(order.productId, 100);
  EXPECT_EQ(order.amount, 2);
  EXPECT_EQ(SavedCounter(yard), 1);
  EXPECT_EQ(yard.machines[0]->_machineTriggerID->ID, 100) << "the machine turns out the order";
  ASSERT_FALSE(yard.world.log().lines().empty());
  EXPECT_EQ(yard.world.log().lines().back().text, "0") << "the machine index is logged";
}

TEST(QuestManager, TheCounterStopsAtElevenAndAmountsThenRunFromTwoToTwelve) {
  OrdersYard yard({.saved = {{std::string(SavedKeys::IndexValue.name), 11}}, .places = 0});
  // Both start outside the possible amounts, so the first draw replaces them.
  int smallest = 100;
  int largest = 0;
  // Enough draws for both ends of the range to turn up, which the exact checks for 2 and 12 depend
  // on.
  for (int draw = 0; draw < 300; ++draw) {
    const Order order = yard.quest->GetTask();
    smallest = std::min(smallest, order.amount);
    largest = std::max(largest, order.amount);
  }
  EXPECT_EQ(yard.quest->_indexValue, 11);
  EXPECT_EQ(SavedCounter(yard), 11);
  EXPECT_EQ(smallest, 2);
  EXPECT_EQ(largest, 12);
}

// This is the table row (2, 0) seen through whole orders: the second machine stays out until its
// material is open.
TEST(QuestManager, TwoMachinesAndOneOpenMaterialOrderOnlyMachineZero) {
  OrdersYard yard({.places = 0, .machinesLevel = 2});
  for (int draw = 0; draw < 50; ++draw) {
    const Order order = yard.quest->GetTask();
    ASSERT_EQ(order.machineIndex, 0) << "draw " << draw;
    ASSERT_EQ(order.productId, 100);
  }
}

TEST(QuestManager, WhenEveryOrderableMachineIsAwaitedTheDrawStillGivesOneAndItIsAwaitedTwice) {
  OrdersYard yard;
  // Opening place 1 makes it draw at once. The walk strikes off the 0 that place 0 waits for,
  // wraps, and lands on 0 again.
  yard.manager->Buy(1);
  EXPECT_EQ(yard.manager->GetAwaitingTasks(), (std::vector<int>{0, 0}))
      << "machine 0 is the only one orderable, and place 0 already waited for it";
  EXPECT_EQ(yard.Vehicle(1).MachineId, 0);
}

TEST(QuestManager, TheSavedCounterIsLoadedBeforeTheFirstVehicleDraws) {
  // The vehicles come first in the scene; only their start order makes them draw second.
  OrdersYard yard({.saved = {{std::string(SavedKeys::IndexValue.name), 5}}, .places = 1});
  ASSERT_EQ(yard.Vehicle(0).GetState(), VehicleTask::State::Ordering);
  // The loaded 5 plus one draw by the vehicle gives 6, both in memory and in the store.
  EXPECT_EQ(yard.quest->_indexValue, 6);
  EXPECT_EQ(yard.Saved().at(std::string(SavedKeys::IndexValue.name)), engine::PreferenceValue(6));
}

// Values outside the range move to its nearest end, and the log names the value that was found.
TEST(QuestManager, ADamagedSavedCounterIsBoundedToZeroToEleven) {
  struct Row {
    int saved;
    int loaded;
  };
  for (const Row row : {Row{-3, 0}, Row{40, 11}}) {
    SCOPED_TRACE(row.saved);
    OrdersYard yard({.saved = {{std::string(SavedKeys::IndexValue.name), row.saved}}, .places = 0});
    EXPECT_EQ(yard.quest->_indexValue, row.loaded);
    EXPECT_TRUE(yard.Logged("saved _indexValue " + std::to_string(row.saved)));
  }
}

TEST(QuestManager, ASceneWithoutIconsListOrMachinesSaysSoOnceAndStillDrawsOrders) {
  engine::World world(binwright::testing::QuietWorld());
  // Capture has to be on before the scene loads, because the complaint about missing parts is
  // written during loading.
  world.log().SetCapture(true);
  QuestManager* quest = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    quest = &scene.CreateObject("Quest").AddComponent<QuestManager>();
  });
  EXPECT_TRUE(
      world.log().Contains("QuestManager has no product icon for each of the nine "
                           "machines, order list, order entry template with a "
                           "UITaskItem, crafting machine for each of the nine indexes"));
  const Order order = quest->GetTask();
  EXPECT_EQ(order.productId, 100);
  EXPECT_EQ(quest->ProductSprite(0), nullptr);
  EXPECT_TRUE(world.log().Contains("QuestManager: no crafting machine 0"));
}

// Init takes the product's icon index first and the amount second. A vehicle that has refused a
// piece reports a negative remainder, which the entry must show as 0.
TEST(UITaskItem, ShowsTheProductIconAndWhatIsStillMissingNeverBelowZero) {
  OrdersYard yard({.places = 0});
  engine::GameObject& entry = yard.world.scene().Instantiate(*yard.quest->UITaskItemPrefab);
  UITaskItem& item = *entry.GetComponent<UITaskItem>();
  item.Init(4, 3);
  EXPECT_EQ(item.icon->sprite, "icon4");
  EXPECT_EQ(item.amountDisplayText->text, "3");
  struct Row {
    int amount;
    const char* shown;
  };
  for (const Row row : {Row{-1, "0"}, Row{0, "0"}, Row{12, "12"}, Row{12345, "12345"}}) {
    item.UpdateText(row.amount);
    EXPECT_EQ(item.amountDisplayText->text, row.shown) << row.amount;
  }
}

}  // namespace
}  // namespace game
