#pragma once

#include <glm/vec2.hpp>

namespace render {

/// Everything that can steer the player in one frame, read by the platform layer.
struct DirectionInput {
  /// The on-screen joystick (`TouchControls::direction()`), x right and y forward.
  bool touchActive = false;
  glm::vec2 touch{0.0f};
  /// Arrow keys and W A S D, held down.
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool w = false;
  bool a = false;
  bool s = false;
  bool d = false;
  /// The left stick as the gamepad reports it: each axis in [-1, 1], x right, y DOWN.
  bool gamepadConnected = false;
  glm::vec2 gamepadStick{0.0f};
};

/// Stick deflection below which a gamepad steers nowhere (worn sticks rest off centre).
inline constexpr float kGamepadDeadZone = 0.2f;

/// The one direction the world gets (x right, y forward, length at most 1): the touch joystick
/// while active; else the keys when they point somewhere (opposite keys cancel, diagonals have
/// length 1); else the gamepad stick outside its dead zone, rescaled to start from 0 at its
/// edge. Axes that are not numbers steer nowhere.
glm::vec2 ResolveDirection(const DirectionInput& input);

}  // namespace render
