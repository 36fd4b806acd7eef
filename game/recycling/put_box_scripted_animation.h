#pragma once

#include <utility>

#include "game/recycling/arc_box_scripted_animation.h"

namespace game {

/// A box's visual flying onto a platform or a vehicle. The apex is one unit above where it left:
/// a box lifted off a stack arcs over the platform's edge.
class PutBoxScriptedAnimation final : public ArcBoxScriptedAnimation {
 public:
  PutBoxScriptedAnimation(engine::Ref<engine::GameObject> targetTransform,
                          glm::vec3 initialPosition, glm::quat initialRotation)
      : ArcBoxScriptedAnimation(std::move(targetTransform), initialPosition, initialRotation,
                                initialPosition.y + 1.0f) {}
};

}  // namespace game
