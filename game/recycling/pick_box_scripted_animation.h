#pragma once

#include <utility>

#include "game/recycling/arc_box_scripted_animation.h"

namespace game {

/// A box's visual flying into a carried stack. The apex sits at height 1 in the box's frame: the
/// box is caught at the top of the stack, wherever it was thrown from.
class PickBoxScriptedAnimation final : public ArcBoxScriptedAnimation {
 public:
  PickBoxScriptedAnimation(engine::Ref<engine::GameObject> targetTransform,
                           glm::vec3 initialPosition, glm::quat initialRotation)
      : ArcBoxScriptedAnimation(std::move(targetTransform), initialPosition, initialRotation,
                                1.0f) {}
};

}  // namespace game
