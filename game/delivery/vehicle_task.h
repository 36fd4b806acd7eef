#pragma once

#include "engine/scene/component.h"

namespace engine {
class Transform;
}

namespace game {

/// A vehicle waiting for an order, as carriers see it. Carriers find it on the trigger volume
/// tagged "VehicleTask" or on one of that volume's parents. What carriers rely on; the
/// vehicle's own workings come with the delivery yard.
class VehicleTask : public engine::Component {
 public:
  /// The ordered product id (100..900); carriers load only boxes of it.
  int ProductID = 0;

  /// Counts one more box of the order: the units the order still wants after this one, 0 once
  /// complete. Negative when the order wanted none: the carrier keeps the box.
  virtual int AddItem() = 0;
  /// Where loaded boxes go; the carrier reparents them to it.
  virtual engine::Transform& GetLoadPoint() = 0;
};

}  // namespace game
