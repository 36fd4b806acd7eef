/*
 * Checks the "machines" section that AddProductionConsole adds to the console's state, first on a
 * floor with one working machine and then in a world with none.
 */
#include "game/production/production_console.h"

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "tests/game/production/production_fixture.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

TEST(ProductionConsole, StateListsEveryMachineWithItsPileAndConveyor) {
  ProductionFloor floor;
  engine::Console console(floor.world);
  AddProductionConsole(console);
  floor.manager->Buy(0);
  floor.manager->Upgrade(0);
  floor.world.Frame(floor.world.time().fixedDeltaTime());  // the machine starts
  MachineCrafting& machine = *floor.Machine(0).MachineCraftingComponent;
  // Three boxes go in; the frame below moves one to the conveyor, which leaves the pile of 2
  // expected in the state.
  for (int i = 0; i < 3; ++i) {
    RecycleItem& box =
        *floor.world.scene()
             .Instantiate(
                 *floor.world.scene().Find("Recycle")->GetComponent<RecycleMachine>()->boxPrefab)
             .GetComponent<RecycleItem>();
    machine.AddItemInMachine(box.transform());
  }
  floor.world.Frame(floor.world.time().fixedDeltaTime());  // the first box leaves at once

  // Numbers are compared exactly, without a tolerance. The one upgrade raises the step from 0.007
  // to 0.008.
  EXPECT_EQ(console.State()["machines"], nlohmann::ordered_json::parse(R"([
    {"id": 0, "built": true, "level": 1, "pile": 2, "conveyor": 1, "step": 0.008},
    {"id": 1, "built": false, "level": 0, "pile": 0, "conveyor": 0, "step": 0.007},
    {"id": 2, "built": false, "level": 0, "pile": 0, "conveyor": 0, "step": 0.007}])"));
}

TEST(ProductionConsole, ASceneWithoutMachinesAddsNothing) {
  engine::World world(binwright::testing::QuietWorld());
  engine::Console console(world);
  // Taken before the call, so even an empty "machines" list would show up as a difference.
  const nlohmann::ordered_json before = console.State();
  AddProductionConsole(console);
  EXPECT_EQ(console.State(), before);
}

}  // namespace
}  // namespace game
