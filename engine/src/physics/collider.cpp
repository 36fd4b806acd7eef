#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
/// A size as the physics world uses it: by magnitude, and 0 when it is not a number.
float Size(float value, bool& bad) {
  if (std::isfinite(value)) return std::abs(value);
  bad = true;
  return 0.0f;
}
}  // namespace

Collider::Collider(const Collider& other)
    : Component(other),
      TransformWatcher(other),
      center_(other.center_),
      size_(other.size_),
      radius_(other.radius_),
      height_(other.height_),
      kind_(other.kind_),
      isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
  // Normally gone already: OnDisable runs before a component is freed, and a world that is torn
  // down detaches every collider before its scene goes. No game code runs from a destructor.
  if (proxy_ >= 0) world().physics().Remove(*this, false);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (proxy_ >= 0) world().physics().Touch(*this, true);
}

void Collider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (proxy_ >= 0) world().physics().Touch(*this, true);
}

int Collider::layer() const { return gameObject().layer(); }

ColliderShape Collider::worldShape() const {
  bool badSize = false;
  return Place(badSize);
}

ColliderShape Collider::Place(bool& badSize) const {
  const Transform& t = transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  ColliderShape shape;
  shape.kind = kind_;
  shape.center = t.TransformPoint(center_);  // a centre that is not a number is a bad pose
  switch (kind_) {
    case ColliderShape::Kind::kSphere:
      shape.radius = Size(radius_, badSize) * std::max({scale.x, scale.y, scale.z});
      break;
    case ColliderShape::Kind::kCapsule: {
      shape.radius = Size(radius_, badSize) * std::max(scale.x, scale.z);
      const float height = Size(height_, badSize) * scale.y;
      shape.halfSegment = std::max(0.0f, height * 0.5f - shape.radius);
      break;
    }
    case ColliderShape::Kind::kBox: {
      shape.halfSize =
          glm::vec3(Size(size_.x, badSize), Size(size_.y, badSize), Size(size_.z, badSize)) *
          scale * 0.5f;
      // The yaw of the world rotation: where the box's forward points on the floor, or where its
      // right points when the forward is straight up or down.
      const glm::quat rotation = t.rotation();
      const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
      if (forward.x * forward.x + forward.z * forward.z > 1e-8f) {
        shape.yaw = std::atan2(forward.x, forward.z);
      } else {
        const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
        shape.yaw = std::atan2(-right.z, right.x);
      }
      break;
    }
  }
  return shape;
}

void Collider::OnEnable() { world().physics().Add(*this); }

void Collider::OnDisable() { world().physics().Remove(*this); }

void Collider::OnTransformChanged(Transform&) { world().physics().Touch(*this, false); }

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

}  // namespace engine
