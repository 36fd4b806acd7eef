/*
 * Converts between quaternions and Euler angles in degrees, and builds and blends rotations. Euler
 * and EulerAngles share one order, Z first, then X, then Y; the matrix terms read in EulerAngles
 * hold only for that order, so the two must change together.
 */
#include "engine/scene/rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {
// Gives a value from 0 up to but not including 360: -90 becomes 270. A tiny negative such as
// -0.00001 rounds to 360 when 360 is added, hence the last test.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

glm::quat Euler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return y * x * z;
}

glm::vec3 EulerAngles(glm::quat rotation) {
  // m = Ry * Rx * Rz; m[column][row] in glm.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x at 90 only the difference of y and z can be read: y 30 and z 10 come back as y 20 and
    // z 0.
    y = std::atan2(-m[0][2], m[0][0]);  // looking straight up or down: roll folds into yaw
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  const float length = glm::length(forward);
  // Written as a negation so that a NaN length also gives the identity.
  if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forward / length;
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Looking along `up`: any right axis will do, pick one that is stable.
    x = glm::cross(std::abs(z.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1), z);
  }
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat LerpRotation(glm::quat a, glm::quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // b and -b are the same rotation; the flip makes the blend take the shorter way.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

}  // namespace engine
