#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace render {

/// The way from the camera to what it must keep in sight, `radius` wide on every side. It stops
/// `radius` short of `to`, so that what stands just behind the target does not count as in front.
struct SightLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float radius = 0.0f;

  /// Whether a solid shape fitting the unit cube under `model` stands in the way. Shapes whose
  /// bounding sphere keeps clear are turned away before the exact test, so most cost a few
  /// multiplications; a flattened or broken transform blocks nothing.
  bool IsBlockedBy(const glm::mat4& model) const;
};

}  // namespace render
