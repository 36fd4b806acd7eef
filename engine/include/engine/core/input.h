#pragma once

#include <bitset>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {

class Log;

/// Keys the game and its tools can press. Escape is the phone's back key.
// clang-format off
enum class Key {
  kEscape, kEnter, kSpace, kTab, kBackspace, kUp, kDown, kLeft, kRight,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
  kCount
};
// clang-format on

/// "Escape", "Enter", "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right", "A".."Z",
/// "0".."9"; letters in either case.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

/// What the player's hands do, as the front end reports it.
class Input {
 public:
  explicit Input(Log& log) : log_(log) {}

  /// The joystick's direction, of length at most 1; (0, 0) when released.
  glm::vec2 joystick() const { return joystick_; }
  /// Longer directions are shortened to length 1; a direction that is not a number is logged
  /// and taken as released.
  void SetJoystick(glm::vec2 direction);

  /// Presses `key` for the next frame that runs.
  void PressKey(Key key) { pressed_.set(static_cast<std::size_t>(key)); }
  /// True during the frame in which `key` was pressed.
  bool GetKeyDown(Key key) const { return pressed_.test(static_cast<std::size_t>(key)); }
  /// Called by the world once a frame has run.
  void EndFrame() { pressed_.reset(); }

 private:
  Log& log_;
  glm::vec2 joystick_{0.0f, 0.0f};
  std::bitset<static_cast<std::size_t>(Key::kCount)> pressed_;
};

}  // namespace engine
