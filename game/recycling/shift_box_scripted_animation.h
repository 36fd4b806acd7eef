#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "game/recycling/i_scripted_animation.h"

namespace game {

/// A box's visual sliding down one slot of a stack after a pause, with a squash on landing. The
/// rotation is left alone.
class ShiftBoxScriptedAnimation final : public IScriptedAnimation {
 public:
  /// `initialPosition` is the start offset relative to the box.
  ShiftBoxScriptedAnimation(engine::Ref<engine::GameObject> targetTransform,
                            glm::vec3 initialPosition);

  void AnimateFrame(float t) override;

 private:
  engine::Ref<engine::GameObject> _targetTransform;
  glm::vec3 _initialPosition;
};

}  // namespace game
