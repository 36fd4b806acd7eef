#pragma once

#include "engine/scene/component.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The product trigger on a crafting machine's conveyor: a box whose trigger volume meets it
/// shows the product `ID` from then on. It lives here, not on the box, so that boxes know
/// nothing of the production floor.
class MachineTriggerID : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnTriggerEnter(engine::Collider& other) override;

  /// The product id (100..900) that boxes passing turn into, and that the machine's output
  /// place receives.
  int ID = 0;
};

}  // namespace game
