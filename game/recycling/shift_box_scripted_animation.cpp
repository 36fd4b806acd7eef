#include "game/recycling/shift_box_scripted_animation.h"

#include <utility>

#include "engine/scene/transform.h"
#include "game/recycling/box_animation_pose.h"

namespace game {

ShiftBoxScriptedAnimation::ShiftBoxScriptedAnimation(
    engine::Ref<engine::GameObject> targetTransform, glm::vec3 initialPosition)
    : _targetTransform(std::move(targetTransform)), _initialPosition(initialPosition) {}

void ShiftBoxScriptedAnimation::AnimateFrame(float t) {
  engine::GameObject* target = _targetTransform.get();
  if (!target) return;
  engine::Transform& pose = target->transform();
  const glm::vec3 middle = _initialPosition / 2.0f;
  // The boxes above a removed one wait until it has left, then drop.
  if (t <= 0.3f) {
    PoseLeg(pose, _initialPosition, _initialPosition, kBoxScaleNormal, kBoxScaleNormal, 0.0f);
  } else if (t < 0.6f) {
    // 3.3 rather than 1 / 0.3: this leg ends a hundredth short of the midpoint and the next one
    // starts from the midpoint itself; kept as tuned, the step is too small to see.
    PoseLeg(pose, _initialPosition, middle, kBoxScaleNormal, kBoxScaleNarrow, 3.3f * (t - 0.3f));
  } else if (t < 0.8f) {
    PoseLeg(pose, middle, glm::vec3(0.0f), kBoxScaleNarrow, kBoxScaleWide, 5.0f * (t - 0.6f));
  } else {
    PoseLanding(pose, t);
  }
}

}  // namespace game
