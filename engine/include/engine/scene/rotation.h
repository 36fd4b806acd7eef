#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Axes: +x right, +y up, +z forward. Euler angles are in degrees and apply z first, then x,
// then y, so that (pitch, yaw, roll) reads as a camera's or a character's heading.

/// The rotation of Euler angles `degrees` (x pitch, y yaw, z roll).
glm::quat Euler(glm::vec3 degrees);
/// The Euler angles of `rotation`, each in [0, 360).
glm::vec3 EulerAngles(glm::quat rotation);
/// The rotation whose forward is `forward` and whose up is as near `up` as it can be. A zero
/// `forward` gives no rotation.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});
/// Interpolates from `a` to `b` along the shorter way and normalises; `t` is clamped to [0, 1].
glm::quat LerpRotation(glm::quat a, glm::quat b, float t);

}  // namespace engine
