#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

// Squash and stretch of a box in flight: stretched up on the way, squashed on landing.
inline constexpr glm::vec3 kBoxScaleNormal{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 kBoxScaleNarrow{0.8f, 1.3f, 0.8f};
inline constexpr glm::vec3 kBoxScaleWide{1.2f, 0.7f, 1.2f};

/// a + (b − a)·u with u clamped to [0, 1].
glm::vec3 LerpClamped(glm::vec3 a, glm::vec3 b, float u);

/// Sets the local position and scale `u` of the way along one leg of a flight (u clamped).
void PoseLeg(engine::Transform& target, glm::vec3 fromPosition, glm::vec3 toPosition,
             glm::vec3 fromScale, glm::vec3 toScale, float u);

/// The last leg of every flight from progress 0.8: at the origin, the squash settling back.
void PoseLanding(engine::Transform& target, float t);

/// The pose of a box thrown along an arc at progress `t`: from `start` to `apex` while t < 0.4,
/// down to the origin while t < 0.8, then only the scale settles. The rotation turns from
/// `startRotation` to none over the whole of t. Positions and rotation are local to the box.
void AnimateArc(engine::Transform& target, glm::vec3 start, glm::vec3 apex, glm::quat startRotation,
                float t);

}  // namespace game
