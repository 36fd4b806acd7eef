#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

/// Marks a vehicle's trigger volume. Carriers and loading stacks find the vehicle by the
/// volume's tag "VehicleTask", not by this component; it has no behaviour of its own.
class VehicleTrigger : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry) {
    registry.Add<VehicleTrigger>("VehicleTrigger");
  }
};

}  // namespace game
