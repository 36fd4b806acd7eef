/*
 * Registers a callback that writes the recycling chain's current condition into the console's JSON
 * state. Places are found by walking the scene, the machine and manager through ComponentsManager,
 * and whatever is absent leaves its keys out.
 */
#include "game/recycling/recycling_console.h"

#include <string>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/components_manager.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/warehouse_place.h"

namespace game {

void AddRecyclingConsole(engine::Console& console) {
  engine::World& world = console.world();
  // The callback keeps a reference to the world, so the world must outlive every call to it.
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    nlohmann::ordered_json places = nlohmann::ordered_json::object();
    world.scene().ForEachObject([&places](const engine::GameObject& object) {
      if (!object.activeInHierarchy()) return;
      if (const auto* place = object.GetComponent<WarehousePlace>(); place && place->enabled()) {
        // Keys are place ids: if two enabled places share one, the later visited overwrites the
        // earlier count.
        places[std::to_string(place->id)] = place->ItemInWarehouse();
      }
    });
    if (!places.empty()) state["places"] = std::move(places);
    const RecycleMachine* machine = ComponentsManager::RecycleMachine();
    if (machine) state["recycleQueue"] = machine->recycleGarbageIDs();
    if (const RecycleManager* manager = ComponentsManager::RecycleManager()) {
      nlohmann::ordered_json modules = nlohmann::ordered_json::array();
      for (const RecycleMachineItem& module : manager->_recycleMachineItems) {
        modules.push_back({{"id", module.ID}, {"built", module.IsActive > 0}});
      }
      state["modules"] = std::move(modules);
      state["recycleLevel"] = manager->GetUpgradeLevel();
    }
    // ordered_json keeps insertion order, so moving these lines would reorder the printed state.
    if (machine) state["recycleTimer"] = engine::ShortestDecimal(machine->recycleTimer);
    if (machine) state["recycleCycle"] = engine::ShortestDecimal(machine->CycleSeconds());
  });
}

}  // namespace game
