#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/physics/collider_shape.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class TypeRegistry;
template <class T>
class ComponentType;

/// What every collider shares: a trigger flag, a centre in the object's own space, and the
/// object's layer. A collider takes part in physics while it is switched on (enabled, on an
/// object active in the hierarchy); its shape follows the object's world pose.
///
/// Pose and scale: the centre moves with the object's full world pose. The size follows the
/// object's world (lossy) scale, by size, so a mirrored object keeps its collider: a sphere's
/// radius grows with the largest of the three axes, a capsule's radius with the larger of x and
/// z and its height with y, a box's size axis by axis. Only the yaw of the object's world
/// rotation turns a box; a tipped object keeps an upright box, as everything in the yard stands.
///
/// Bad sizes (not a number) count as 0 and are logged once; a collider whose pose is not a
/// number touches nothing, with one log line, until it stands somewhere real again.
class Collider : public Component, private TransformWatcher {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// In the object's own space.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  /// The object's layer (`GameObject::layer`, 0 to 31). A layer changed while the collider is
  /// switched on counts from its next move or switch-on.
  int layer() const;

  /// The shape where the object stands now.
  ColliderShape worldShape() const;
  /// World-space bounds of `worldShape`.
  Bounds bounds() const { return worldShape().bounds(); }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  explicit Collider(ColliderShape::Kind kind) : kind_(kind) {}
  /// A copy for `Instantiate`: same shape, not yet in any physics world.
  Collider(const Collider& other);
  ~Collider() override;
  /// Subclasses call this after changing a size, so the physics world looks at it again.
  void ShapeChanged();
  /// Scene fields every collider has ("center", "isTrigger"; method SetTrigger).
  template <class T>
  static void AddColliderFields(ComponentType<T>& type);

  // Sizes in the object's own space; each kind uses its own.
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};  // box
  float radius_ = 0.5f;   // sphere, capsule
  float height_ = 2.0f;   // capsule, end to end

 private:
  friend class PhysicsWorld;
  void OnTransformChanged(Transform& transform) override;
  /// `worldShape`, saying whether a size was not a number (and so taken as 0).
  ColliderShape Place(bool& badSize) const;

  ColliderShape::Kind kind_;
  bool isTrigger_ = false;
  int proxy_ = -1;  // its slot in the physics world while switched on
  // Problems already logged, so a bad collider writes one line and not one per step.
  bool loggedPose_ : 1 = false;
  bool loggedSize_ : 1 = false;
  bool loggedLayer_ : 1 = false;
};

/// A ball: `radius` around `center`.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Kind::kSphere) {}
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Scene fields "center", "radius", "isTrigger".
  static void Register(TypeRegistry& registry);
};

/// A box of `size` around `center`, turning with the object's yaw.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Kind::kBox) {}
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size);
  /// Scene fields "center", "size", "isTrigger".
  static void Register(TypeRegistry& registry);
};

/// An upright capsule: `height` from end to end (at least 2 × `radius`), around `center`.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Kind::kCapsule) {}
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  /// Scene fields "center", "radius", "height", "isTrigger".
  static void Register(TypeRegistry& registry);
};

}  // namespace engine
