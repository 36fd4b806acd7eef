#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "game/recycling/i_scripted_animation.h"

namespace game {

/// What the pick and put flights share: a box's visual thrown from its start pose over an apex,
/// halfway across, down onto the box's origin, turning from its start rotation to none.
class ArcBoxScriptedAnimation : public IScriptedAnimation {
 public:
  void AnimateFrame(float t) override;

 protected:
  /// `initialPosition` and `initialRotation` are the start pose relative to the box; the apex is
  /// `apexHeight` above the box's origin.
  ArcBoxScriptedAnimation(engine::Ref<engine::GameObject> targetTransform,
                          glm::vec3 initialPosition, glm::quat initialRotation, float apexHeight);

 private:
  engine::Ref<engine::GameObject> _targetTransform;
  glm::vec3 _initialPosition;
  glm::quat _initialRotation;
  float apexHeight_;
};

}  // namespace game
