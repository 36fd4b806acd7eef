/*
 * Adds a snapshot of the crafting machines to the console's state, built afresh each time the
 * provider runs. The manager is looked up on each run instead of being captured, so no pointer to
 * it is kept between runs.
 */
#include "game/production/production_console.h"

#include "engine/console/console.h"
#include "game/core/components_manager.h"
#include "game/production/machines_manager.h"

namespace game {
namespace {

nlohmann::ordered_json MachineState(const MachineData& machine) {
  // Without a MachineCrafting the counts and the step read 0, so each entry keeps the same keys.
  const MachineCrafting* crafting = machine.MachineCraftingComponent.get();
  return {{"id", machine.ID},
          {"built", machine.IsActive > 0},
          {"level", machine.Level},
          {"pile", crafting ? crafting->PileCount() : 0},
          {"conveyor", crafting ? crafting->ConveyorCount() : 0},
          {"step", crafting ? engine::ShortestDecimal(crafting->ConveyorStep()) : 0.0}};
}

}  // namespace

void AddProductionConsole(engine::Console& console) {
  console.AddStateProvider([](nlohmann::ordered_json& state) {
    const MachinesManager* manager = ComponentsManager::MachinesManager();
    if (!manager) return;
    // Made an array up front, so an empty machine list shows as [] and not null.
    nlohmann::ordered_json machines = nlohmann::ordered_json::array();
    for (const MachineData& machine : manager->machinesItem)
      machines.push_back(MachineState(machine));
    state["machines"] = std::move(machines);
  });
}

}  // namespace game
