#include "game/player/character_mechanics.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/finite.h"
#include "engine/core/world.h"
#include "engine/scene/rotation.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265358979f;

// Turns `from` toward `to` by at most `maxRadians`, keeping the length of `from`.
glm::vec3 RotateTowards(glm::vec3 from, glm::vec3 to, float maxRadians) {
  const float length = glm::length(from);
  const float toLength = glm::length(to);
  if (length <= 0.0f || toLength <= 0.0f) return from;
  const glm::vec3 a = from / length;
  const glm::vec3 b = to / toLength;
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  if (angle <= maxRadians) return b * length;
  glm::vec3 axis = glm::cross(a, b);
  // Opposite directions have no single plane; turning about up suits an upright character.
  if (glm::length(axis) < 1e-6f) axis = {0.0f, 1.0f, 0.0f};
  return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * length;
}

}  // namespace

void CharacterMechanics::Register(engine::TypeRegistry& registry) {
  registry.Add<CharacterMechanics>("CharacterMechanics")
      .Field("_animator", &CharacterMechanics::_animator)
      .Field("_targetTransform", &CharacterMechanics::_targetTransform);
}

void CharacterMechanics::Start() {
  _speedMove = kStartSpeed;
  ch_controller = GetComponent<engine::CharacterController>();
}

void CharacterMechanics::FixedUpdate() {
  const float dt = world().time().deltaTime();
  glm::vec2 stick = world().input().joystick();
  // Only the direction counts; a stick that is not a number counts as released.
  const float stickLength = glm::length(stick);
  stick = std::isfinite(stickLength) && stickLength > 0.0f ? stick / stickLength : glm::vec2(0.0f);
  // A non-number or absurd speed would poison the position for good.
  const float speed = engine::FiniteClamp(_speedMove, 0.0f, kMaxSpeed, kStartSpeed);

  moveVector = {stick.x * speed, 0.0f, stick.y * speed};
  if (stick != glm::vec2(0.0f) && _animator) _animator->SetBool("run", true);

  Face(speed);

  moveVector.y = gravityForce;
  engine::CharacterController* controller = ch_controller.get();
  if (!controller) return;
  controller->Move({moveVector.x * dt, gravityForce * dt, moveVector.z * dt});

  engine::Transform& self = transform();
  const glm::vec3 position = self.position();
  if (position.y < kFallHeight) self.SetPosition({position.x, kResetHeight, position.z});

  // The downward speed grows while grounded on purpose: it keeps the capsule pressed to the floor.
  gravityForce = controller->isGrounded() ? gravityForce - dt : kAirborneGravity;
}

void CharacterMechanics::Face(float maxRadians) {
  const glm::vec3 heading = moveVector;
  float angle = 0.0f;
  if (glm::length(heading) > 0.0f) {
    const float cosine = glm::dot(glm::normalize(heading), glm::vec3(0.0f, 0.0f, 1.0f));
    angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / kPi;
  }
  // Headings just off +z keep the old facing; the stick jitters there.
  if (angle > 0.0f && angle <= kTurnThresholdDegrees) return;

  engine::Transform& self = transform();
  const glm::vec3 goal =
      _targetTransform ? _targetTransform->transform().position() - self.position() : heading;
  if (glm::length(goal) <= 0.0f) return;
  const glm::vec3 facing = RotateTowards(self.forward(), goal, maxRadians);
  self.SetRotation(engine::LookRotation(facing));
}

}  // namespace game
