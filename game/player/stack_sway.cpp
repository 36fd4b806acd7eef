/*
 * Tilts and squashes the anchor of a carried stack through its local rotation and scale. Start
 * records the rest pose, the carrier's position and the child count. Each Update then runs Lean, a
 * damped spring driven by the carrier's level velocity, and Bounce, a squash set off when the
 * child count grows. Both work from the rest pose, not from the last pose written, so errors do
 * not pile up.
 */
#include "game/player/stack_sway.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace game {

namespace {

glm::vec3 CarrierPosition(const engine::Transform& anchor) {
  const engine::Transform* carrier = anchor.parent();
  return carrier ? carrier->position() : anchor.position();
}

}  // namespace

void StackSway::Register(engine::TypeRegistry& registry) { registry.Add<StackSway>("StackSway"); }

float StackSway::Squash(float seconds) {
  // Written as a negation so that NaN also gives 0. Halfway, at 0.15 s, the share is 0.5 and the
  // squash is 0.12 * 1 * 0.5 = 0.06.
  if (!(seconds > 0.0f) || seconds >= kBounceSeconds) return 0.0f;
  const float share = seconds / kBounceSeconds;
  return kBounceDepth * std::sin(glm::pi<float>() * share) * (1.0f - share);
}

void StackSway::Start() {
  restRotation_ = transform().localRotation();
  restScale_ = transform().localScale();
  lastPosition_ = CarrierPosition(transform());
  boxes_ = transform().childCount();
}

void StackSway::Update() {
  const float deltaTime = world().time().deltaTime();
  // Lean divides by this time, so a frame of zero length must stop here.
  if (!(deltaTime > 0.0f)) return;
  Lean(deltaTime);
  Bounce(deltaTime);
}

void StackSway::Lean(float deltaTime) {
  engine::Transform& anchor = transform();
  const glm::vec3 position = CarrierPosition(anchor);
  glm::vec3 velocity = (position - lastPosition_) / deltaTime;
  lastPosition_ = position;
  velocity.y = 0.0f;
  // A jump of the carrier (a load, a fall guard putting it back) is no walk.
  if (!(glm::length(velocity) <= kMaxWalkSpeed)) velocity = glm::vec3(0.0f);
  const engine::Transform* carrier = anchor.parent();
  const glm::vec3 local = carrier ? glm::inverse(carrier->rotation()) * velocity : velocity;
  // The top lags behind the walk: a lean about the axis across it, away from where it goes.
  glm::vec2 target{-local.z, local.x};
  target *= kLeanPerSpeed;
  // Scaling both parts keeps the direction: 10 units per second asks for 16 degrees and gets 10.
  if (const float size = glm::length(target); size > kMaxLean) target *= kMaxLean / size;
  // The speed is updated first and the lean then uses the new speed, which keeps the spring
  // steadier than the reverse order.
  leanSpeed_ += ((target - lean_) * kStiffness - leanSpeed_ * kDamping) * deltaTime;
  lean_ += leanSpeed_ * deltaTime;
  const glm::quat tilt = glm::angleAxis(glm::radians(lean_.x), glm::vec3(1.0f, 0.0f, 0.0f)) *
                         glm::angleAxis(glm::radians(lean_.y), glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::quat pose = tilt * restRotation_;
  if (pose != anchor.localRotation()) anchor.SetLocalRotation(pose);
}

void StackSway::Bounce(float deltaTime) {
  engine::Transform& anchor = transform();
  const std::size_t boxes = anchor.childCount();
  // A box taken away changes the count without a squash; one landing during a squash restarts it.
  if (boxes > boxes_) bounceTime_ = 0.0f;
  boxes_ = boxes;
  if (bounceTime_ >= kBounceSeconds && anchor.localScale() == restScale_) return;
  bounceTime_ = std::min(bounceTime_ + deltaTime, kBounceSeconds);
  const float squash = Squash(bounceTime_);
  // A squash of 0.06 gives 0.94 of the height and 1.03 of each side.
  anchor.SetLocalScale(restScale_ *
                       glm::vec3(1.0f + squash * 0.5f, 1.0f - squash, 1.0f + squash * 0.5f));
}

}  // namespace game
