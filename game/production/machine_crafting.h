#pragma once

#include "engine/scene/component.h"

namespace engine {
class Transform;
}

namespace game {

/// A crafting machine as carriers see it: it names the material box it wants and takes every
/// such box handed to it. What carriers rely on; the machine's own workings come with the
/// production floor.
class MachineCrafting : public engine::Component {
 public:
  /// The material box id (garbage type, 0..4) this machine takes.
  int NecessaryResource = 0;

  /// Takes the box `item`, already removed from the carrier's stack: the machine reparents and
  /// places it. Always accepts.
  virtual void AddItemInMachine(engine::Transform& item) = 0;
};

}  // namespace game
