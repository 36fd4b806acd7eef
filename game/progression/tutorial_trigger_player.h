#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

/// Marks the player's object for the tutorial's trigger volumes; it has no behaviour of its own.
class TutorialTriggerPlayer : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry) {
    registry.Add<TutorialTriggerPlayer>("TutorialTriggerPlayer");
  }
};

}  // namespace game
