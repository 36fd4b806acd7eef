#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/player/compass_controller.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// A mark on the floor under the place a compass points at, so the player sees where to go
/// without following the arrow all the way. It stands under the target at its own height.
class TargetMarker : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;

  /// The compass whose target is marked.
  engine::Ref<CompassController> compass;
  /// What the mark shows, active only while the compass has a target.
  engine::Ref<engine::GameObject> visual;
};

}  // namespace game
