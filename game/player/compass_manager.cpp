/*
 * Makes the places of the production chain settable by name and asks for at least one entry in
 * each of the four lists.
 */
#include "game/player/compass_manager.h"

#include "engine/scene/type_registry.h"

namespace game {

void CompassManager::Register(engine::TypeRegistry& registry) {
  // Each MinEntries(1) applies to the Field just before it, so keep the two together.
  registry.Add<CompassManager>("CompassManager")
      .Field("GarbagePoint", &CompassManager::GarbagePoint)
      .Field("MainRecyclePoint", &CompassManager::MainRecyclePoint)
      // The compass points at the first entry of each list.
      .Field("RecycleMachinePoint", &CompassManager::RecycleMachinePoint)
      .MinEntries(1)
      .Field("MachineReceivingPoint", &CompassManager::MachineReceivingPoint)
      .MinEntries(1)
      .Field("MachineFinishedPoint", &CompassManager::MachineFinishedPoint)
      .MinEntries(1)
      .Field("VehiclePoint", &CompassManager::VehiclePoint)
      .MinEntries(1);
}

}  // namespace game
