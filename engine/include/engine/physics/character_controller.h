#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// What a `CharacterController::Move` touched, as bits.
enum CollisionFlags : std::uint8_t {
  kCollisionNone = 0,
  kCollisionSides = 1 << 0,
  kCollisionAbove = 1 << 1,
  kCollisionBelow = 1 << 2,
};

/// A character that walks: an upright capsule that `Move` slides along solid colliders and keeps
/// on the floor. It is a solid collider itself, so trigger volumes see it come and go.
///
/// It collides with the solid colliders (boxes, spheres, capsules; never triggers) on layers that
/// meet its own, except those of its own object and the objects under it (what it carries). The
/// floor is whatever solid surface is under it, and the physics world's ground plane (y = 0
/// unless `PhysicsWorld::SetGroundHeight` says otherwise): the yard is flat, so a scene needs no
/// floor collider and a character cannot fall out of the world.
class CharacterController : public Collider {
 public:
  CharacterController();

  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// End to end, at least 2 × radius.
  float height() const { return height_; }
  void SetHeight(float height);
  /// How near a surface under the capsule must be, in world units, to count as standing on it.
  /// 0.08 by default; from 0.01 to a tenth of the radius works best.
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float skin);

  /// Moves the object by `delta` world units, sliding along what it meets, and returns what it
  /// touched. A delta that is not a number moves nothing (logged once).
  CollisionFlags Move(glm::vec3 delta);
  /// Standing on a floor after the last `Move`: a surface facing up (within 45 degrees of
  /// straight up) no further than the skin width below the capsule.
  bool isGrounded() const { return grounded_; }
  /// World units per second of the last `Move`: how far it really went over the frame time.
  glm::vec3 velocity() const { return velocity_; }
  CollisionFlags collisionFlags() const { return flags_; }

  /// Scene fields "center", "radius", "height", "skinWidth"; method isGrounded.
  static void Register(TypeRegistry& registry);

 private:
  float skinWidth_ = 0.08f;
  glm::vec3 velocity_{0.0f};
  CollisionFlags flags_ = kCollisionNone;
  bool grounded_ = false;
  bool loggedMove_ = false;
  std::vector<ColliderShape> obstacles_;  // a move's scratch, kept so that moving allocates nothing
};

}  // namespace engine
