/*
 * Turns a press, its moves and its release into either a button click or a joystick direction. The
 * press decides which: a button under the point captures it, otherwise the joystick's base is
 * placed there. Moves steer only the joystick, and a release goes back to idle, clicking the
 * captured button if the point is still inside it.
 */
#include "render/ui/touch_controls.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace render {

namespace {

bool Finite(glm::vec2 point) { return std::isfinite(point.x) && std::isfinite(point.y); }

constexpr engine::Color kBaseColor{1.0f, 1.0f, 1.0f, 0.35f};
constexpr engine::Color kKnobColor{1.0f, 1.0f, 1.0f, 0.8f};

}  // namespace

void TouchControls::Press(glm::vec2 point, std::span<const HitTarget> targets, float scale) {
  if (!Finite(point)) return;
  scale_ = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
  direction_ = {0.0f, 0.0f};
  pressed_ = {};
  // Searched from the back, so where buttons overlap the one listed last wins.
  for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
    if (target->button && target->Contains(point)) {
      state_ = State::kButton;
      pressed_ = *target;
      return;
    }
  }
  state_ = State::kJoystick;
  base_ = point;
  knob_ = point;
}

void TouchControls::Move(glm::vec2 point) {
  if (state_ != State::kJoystick || !Finite(point)) return;
  const float radius = baseRadius();
  glm::vec2 offset = point - base_;
  const float length = glm::length(offset);
  if (length > radius) offset *= radius / length;
  knob_ = base_ + offset;
  // Flips y so that up is positive and scales the rim to length 1: with a radius of 100, an offset
  // of (30, -40) pulls by (0.3, 0.4).
  const glm::vec2 pull = glm::vec2(offset.x, -offset.y) / radius;
  direction_ = glm::length(pull) < kDeadZone ? glm::vec2(0.0f) : pull;
}

void TouchControls::Release(glm::vec2 point) {
  const State was = state_;
  state_ = State::kIdle;
  direction_ = {0.0f, 0.0f};
  // The state is reset before Click runs, so whatever the click sets off finds the controls idle.
  const HitTarget pressed = std::exchange(pressed_, {});
  if (was != State::kButton || !Finite(point) || !pressed.Contains(point)) return;
  if (engine::Button* button = pressed.button.get()) button->Click();
}

void TouchControls::Draw(DrawList2D& list) const {
  if (!joystickActive()) return;
  const glm::vec2 base{baseRadius()};
  const glm::vec2 knob{kKnobRadius * scale_};
  list.AddRect(base_ - base, base_ + base, kBaseColor, Mask2D::kCircle);
  list.AddRect(knob_ - knob, knob_ + knob, kKnobColor, Mask2D::kCircle);
}

}  // namespace render
