/*
 * Poses a thrown box for a given progress by combining the stored start pose and apex height into
 * one AnimateArc call.
 */
#include "game/recycling/arc_box_scripted_animation.h"

#include <utility>

#include "game/recycling/box_animation_pose.h"

namespace game {

ArcBoxScriptedAnimation::ArcBoxScriptedAnimation(engine::Ref<engine::GameObject> targetTransform,
                                                 glm::vec3 initialPosition,
                                                 glm::quat initialRotation, float apexHeight)
    : _targetTransform(std::move(targetTransform)),
      _initialPosition(initialPosition),
      _initialRotation(initialRotation),
      apexHeight_(apexHeight) {}

void ArcBoxScriptedAnimation::AnimateFrame(float t) {
  engine::GameObject* target = _targetTransform.get();
  if (!target) return;
  // The flight ends at the origin, so half of x and z is the midpoint. A start of (4, 1, 2) with
  // height 3 gives (2, 3, 1).
  const glm::vec3 apex{_initialPosition.x / 2.0f, apexHeight_, _initialPosition.z / 2.0f};
  AnimateArc(target->transform(), _initialPosition, apex, _initialRotation, t);
}

}  // namespace game
