#pragma once

#include "engine/scene/component.h"

namespace engine {
class Transform;
}

namespace game {

/// The loading stack beside the vehicles as carriers see it: it takes product boxes of any
/// product. What carriers rely on; the stack's own workings come with the delivery yard.
class VehicleWarehouse : public engine::Component {
 public:
  /// Takes the product box `item` with product `id` (100..900), already removed from the
  /// carrier's stack: the loading stack reparents, places and saves it, at once when
  /// `instantSave`. Always accepts.
  virtual void AddItem(int id, engine::Transform& item, bool instantSave) = 0;
};

}  // namespace game
