/*
 * Turns flight progress into a box's local position, scale and rotation. AnimateArc picks the leg
 * that t falls in, stretches that part of t to 0..1 and lets PoseLeg blend between the leg's ends.
 */
#include "game/recycling/box_animation_pose.h"

#include <algorithm>

#include "engine/scene/rotation.h"
#include "engine/scene/transform.h"

namespace game {

glm::vec3 LerpClamped(glm::vec3 a, glm::vec3 b, float u) {
  return a + (b - a) * std::clamp(u, 0.0f, 1.0f);
}

void PoseLeg(engine::Transform& target, glm::vec3 fromPosition, glm::vec3 toPosition,
             glm::vec3 fromScale, glm::vec3 toScale, float u) {
  target.SetLocalPosition(LerpClamped(fromPosition, toPosition, u));
  target.SetLocalScale(LerpClamped(fromScale, toScale, u));
}

void PoseLanding(engine::Transform& target, float t) {
  // The last fifth of the flight is scaled by 5, so t = 0.9 is halfway.
  PoseLeg(target, glm::vec3(0.0f), glm::vec3(0.0f), kBoxScaleWide, kBoxScaleNormal,
          5.0f * (t - 0.8f));
}

void AnimateArc(engine::Transform& target, glm::vec3 start, glm::vec3 apex, glm::quat startRotation,
                float t) {
  if (t < 0.4f) {
    PoseLeg(target, start, apex, kBoxScaleNormal, kBoxScaleNarrow, 2.5f * t);
  } else if (t < 0.8f) {
    // 2.5 is 1 / 0.4: t = 0.6 gives 0.5. Each leg starts with the pose that ended the one before,
    // so nothing jumps.
    PoseLeg(target, apex, glm::vec3(0.0f), kBoxScaleNarrow, kBoxScaleWide, 2.5f * (t - 0.4f));
  } else {
    PoseLanding(target, t);
  }
  target.SetLocalRotation(engine::LerpRotation(startRotation, glm::quat(1, 0, 0, 0), t));
}

}  // namespace game
