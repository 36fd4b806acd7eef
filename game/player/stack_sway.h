#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The carried stack's give: it leans back as its carrier walks, springs upright when the
/// carrier stops, and squashes a little each time a box lands on it. Only the stack's anchor
/// turns and scales; the boxes keep their places on it.
class StackSway : public engine::Component {
 public:
  /// Degrees of lean per unit of speed, and the most it leans.
  static constexpr float kLeanPerSpeed = 1.6f;
  static constexpr float kMaxLean = 10.0f;
  /// Units per second beyond any walk: a faster move is a jump, which the stack ignores.
  static constexpr float kMaxWalkSpeed = 40.0f;
  /// The spring that pulls the lean toward the walk: stiffness per second squared, damping per
  /// second. Underdamped, so a stop wobbles once before it settles.
  static constexpr float kStiffness = 90.0f;
  static constexpr float kDamping = 9.0f;
  /// Seconds a landing squash lasts, and how far it squashes at most (a share of the height).
  static constexpr float kBounceSeconds = 0.3f;
  static constexpr float kBounceDepth = 0.12f;

  static void Register(engine::TypeRegistry& registry);

  void Start() override;
  void Update() override;

  /// The squash at `seconds` into a landing: 0 at both ends, deepest early on.
  static float Squash(float seconds);

 private:
  void Lean(float deltaTime);
  void Bounce(float deltaTime);

  /// The anchor's pose as the scene set it, which the sway and the squash work from.
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 restScale_{1.0f};
  /// The carrier's position last frame, in the world.
  glm::vec3 lastPosition_{0.0f};
  /// The lean, degrees about the carrier's local x and z, and how fast it changes.
  glm::vec2 lean_{0.0f};
  glm::vec2 leanSpeed_{0.0f};
  std::size_t boxes_ = 0;
  /// Seconds into the current landing; at or past `kBounceSeconds` when none runs.
  float bounceTime_ = kBounceSeconds;
};

}  // namespace game
