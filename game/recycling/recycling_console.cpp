#include "game/recycling/recycling_console.h"

#include <string>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/components_manager.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/warehouse_place.h"

namespace game {

void AddRecyclingConsole(engine::Console& console) {
  engine::World& world = console.world();
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    nlohmann::ordered_json places = nlohmann::ordered_json::object();
    world.scene().ForEachObject([&places](const engine::GameObject& object) {
      if (!object.activeInHierarchy()) return;
      if (const auto* place = object.GetComponent<WarehousePlace>(); place && place->enabled()) {
        places[std::to_string(place->id)] = place->ItemInWarehouse();
      }
    });
    if (!places.empty()) state["places"] = std::move(places);
    if (const RecycleMachine* machine = ComponentsManager::RecycleMachine()) {
      state["recycleQueue"] = machine->recycleGarbageIDs();
    }
  });
}

}  // namespace game
