#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The places of the production chain that compass arrows and workers head for. Of each array
/// only element 0 is used so far.
class CompassManager : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// The garbage drop point.
  engine::Ref<engine::GameObject> GarbagePoint;
  /// The recycle machine's intake.
  engine::Ref<engine::GameObject> MainRecyclePoint;
  /// Where the recycle machine puts out boxes.
  std::vector<engine::Ref<engine::GameObject>> RecycleMachinePoint;
  /// Where crafting machines take boxes.
  std::vector<engine::Ref<engine::GameObject>> MachineReceivingPoint;
  /// Where crafting machines put out products.
  std::vector<engine::Ref<engine::GameObject>> MachineFinishedPoint;
  /// Where vehicles load.
  std::vector<engine::Ref<engine::GameObject>> VehiclePoint;
};

}  // namespace game
