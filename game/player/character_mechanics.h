#pragma once

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Walks the player with the joystick: direction only, a fixed speed, a turn to face the way it
/// goes, and a simple gravity on the engine's character controller.
class CharacterMechanics : public engine::Component {
 public:
  /// Units per second until the first carrying change hands out the upgraded speed.
  static constexpr float kStartSpeed = 4.0f;
  /// The fastest walk, units per second: upgrades reach 5, and a speed from data beyond this would
  /// leave the yard in a step (or, near the float limit, make the position infinite).
  static constexpr float kMaxSpeed = 50.0f;
  /// Below this world height the character has fallen through something; it goes back up.
  static constexpr float kFallHeight = -0.35f;
  static constexpr float kResetHeight = 0.65f;
  /// Vertical speed while airborne, units per second.
  static constexpr float kAirborneGravity = -0.1f;
  /// Headings this many degrees or less off +z (but not exactly on it) keep the old facing.
  static constexpr float kTurnThresholdDegrees = 1.0f;

  static void Register(engine::TypeRegistry& registry);

  void Start() override;
  void FixedUpdate() override;

  bool _isCarrying = false;
  engine::Ref<engine::Animator> _animator;
  /// Units per second, negative down.
  float gravityForce = 0.0f;
  /// Velocity of the current fixed step, units per second.
  glm::vec3 moveVector{0.0f};
  engine::Ref<engine::CharacterController> ch_controller;
  /// When set the character faces it instead of its heading.
  engine::Ref<engine::GameObject> _targetTransform;
  /// Walking speed, units per second; also the most it turns per step, in radians.
  float _speedMove = kStartSpeed;

 private:
  void Face(float maxRadians);
};

}  // namespace game
