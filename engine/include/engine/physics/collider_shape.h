#pragma once

#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  /// Touching counts as meeting.
  bool Intersects(const Bounds& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
  }
  bool Contains(glm::vec3 point) const {
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y &&
           min.z <= point.z && point.z <= max.z;
  }
  /// Grows this box to take in `other`.
  void Encapsulate(const Bounds& other);
};

/// A collider's shape placed in the world. The yard's shapes stand upright: a box turns about
/// the vertical axis only, a capsule is always vertical, and a sphere is a capsule whose inner
/// segment has no length.
struct ColliderShape {
  enum class Kind : std::uint8_t { kSphere, kBox, kCapsule };

  Kind kind = Kind::kSphere;
  glm::vec3 center{0.0f};
  /// Box: half its size along its own axes, world units.
  glm::vec3 halfSize{0.0f};
  /// Sphere and capsule: world units.
  float radius = 0.0f;
  /// Capsule: half the length of the vertical segment inside it, height / 2 - radius, >= 0.
  float halfSegment = 0.0f;
  /// Box: radians about +y; +z turns toward +x as it grows.
  float yaw = 0.0f;

  Bounds bounds() const;
  bool isBox() const { return kind == Kind::kBox; }
};

/// Every component is a number and not infinite.
inline bool IsFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// True when the two shapes share a point; touching counts.
bool Overlaps(const ColliderShape& a, const ColliderShape& b);
/// Distance on the floor plane (x, z) from `point` to the shape's outline seen from above; 0
/// inside.
float FloorDistance(const ColliderShape& shape, glm::vec2 point);

}  // namespace engine
