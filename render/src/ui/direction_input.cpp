/*
 * Picks one direction from touch, keys and gamepad stick, in that order: an active touch wins even
 * when it is zero, and the stick is read only when the keys give zero.
 */
#include "render/ui/direction_input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {

namespace {

float Axis(bool negative, bool positive) {
  return static_cast<float>(static_cast<int>(positive) - static_cast<int>(negative));
}

glm::vec2 FromKeys(const DirectionInput& input) {
  const glm::vec2 keys{Axis(input.left || input.a, input.right || input.d),
                       Axis(input.down || input.s, input.up || input.w)};
  // Opposite keys cancel to zero, which cannot be normalized; a diagonal becomes about (0.71,
  // 0.71), no faster than a straight move.
  return keys == glm::vec2(0.0f) ? keys : glm::normalize(keys);
}

glm::vec2 FromStick(glm::vec2 stick) {
  const glm::vec2 forward{stick.x, -stick.y};  // the gamepad's y points down
  const float length = glm::length(forward);
  if (!(length > kGamepadDeadZone) || !std::isfinite(length)) return {0.0f, 0.0f};
  // Rescales the part beyond the dead zone to 0..1, so strength grows from zero at its edge
  // instead of jumping.
  const float strength = std::min((length - kGamepadDeadZone) / (1.0f - kGamepadDeadZone), 1.0f);
  return forward * (strength / length);
}

}  // namespace

glm::vec2 ResolveDirection(const DirectionInput& input) {
  if (input.touchActive) return input.touch;
  const glm::vec2 keys = FromKeys(input);
  if (keys != glm::vec2(0.0f)) return keys;
  return input.gamepadConnected ? FromStick(input.gamepadStick) : glm::vec2(0.0f);
}

}  // namespace render
