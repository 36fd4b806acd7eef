#pragma once

#include <glm/vec2.hpp>
#include <span>

#include "render/ui/draw_list_2d.h"
#include "render/ui/hit_target.h"

namespace render {

/// What one pointer (the mouse or the first touch) does on the screen: a press on a button
/// clicks it when released over it; a press anywhere else starts an on-screen joystick there,
/// which steers until release. Points are screen pixels, y down; points that are not finite
/// numbers are ignored.
class TouchControls {
 public:
  /// Radii in reference pixels, scaled by the canvas scale given at the press.
  static constexpr float kBaseRadius = 160.0f;
  static constexpr float kKnobRadius = 70.0f;
  /// Below this fraction of the base radius the knob steers nowhere.
  static constexpr float kDeadZone = 0.1f;

  /// `targets` in draw order (the last one containing `point` is the one pressed); `scale` is
  /// screen pixels per reference pixel (1 when not above 0). A press during another replaces it.
  void Press(glm::vec2 point, std::span<const HitTarget> targets, float scale);
  /// Moves the joystick's knob toward `point`, at most the base radius from the base centre.
  void Move(glm::vec2 point);
  /// Clicks the pressed button if `point` is still over it (a button destroyed meanwhile is not
  /// clicked); stops the joystick. A release at a point that is not finite clicks nothing.
  void Release(glm::vec2 point);

  bool joystickActive() const { return state_ == State::kJoystick; }
  /// Where the knob pulls, x right and y up (forward), length at most 1; (0, 0) when the
  /// joystick is not active or the knob is in the dead zone.
  glm::vec2 direction() const { return direction_; }
  /// Screen pixels; meaningful while the joystick is active.
  glm::vec2 baseCenter() const { return base_; }
  glm::vec2 knobCenter() const { return knob_; }
  float baseRadius() const { return kBaseRadius * scale_; }

  /// The joystick's base and knob, on the circle mask, while it is active.
  void Draw(DrawList2D& list) const;

 private:
  enum class State { kIdle, kButton, kJoystick };

  State state_ = State::kIdle;
  HitTarget pressed_;  // the pressed button and its rect at the press
  glm::vec2 base_{0.0f};
  glm::vec2 knob_{0.0f};
  glm::vec2 direction_{0.0f};
  float scale_ = 1.0f;
};

}  // namespace render
