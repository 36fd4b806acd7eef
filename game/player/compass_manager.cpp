#include "game/player/compass_manager.h"

#include "engine/scene/type_registry.h"

namespace game {

void CompassManager::Register(engine::TypeRegistry& registry) {
  registry.Add<CompassManager>("CompassManager")
      .Field("GarbagePoint", &CompassManager::GarbagePoint)
      .Field("MainRecyclePoint", &CompassManager::MainRecyclePoint)
      .Field("RecycleMachinePoint", &CompassManager::RecycleMachinePoint)
      .Field("MachineReceivingPoint", &CompassManager::MachineReceivingPoint)
      .Field("MachineFinishedPoint", &CompassManager::MachineFinishedPoint)
      .Field("VehiclePoint", &CompassManager::VehiclePoint);
}

}  // namespace game
