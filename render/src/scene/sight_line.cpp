#include "render/scene/sight_line.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <utility>

#include "render/scene/draw_order.h"

namespace render {

namespace {

/// Scales below this leave a shape too flat to hide anything, and its matrix without an inverse.
constexpr float kFlat = 1e-4f;

/// Whether the segment from `a` to `b` meets the box from -`half` to `half` (slab test).
bool SegmentMeetsBox(glm::vec3 a, glm::vec3 b, glm::vec3 half) {
  const glm::vec3 along = b - a;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(along[axis]) < 1e-9f) {
      if (std::abs(a[axis]) > half[axis]) return false;
      continue;
    }
    float t1 = (-half[axis] - a[axis]) / along[axis];
    float t2 = (half[axis] - a[axis]) / along[axis];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

bool SightLine::IsBlockedBy(const glm::mat4& model) const {
  const float length = glm::distance(from, to);
  if (!(length > radius)) return false;
  const glm::vec3 end = to + (from - to) * (radius / length);

  const glm::vec3 centre(model[3]);
  const glm::vec3 along = end - from;
  const float t = std::clamp(glm::dot(centre - from, along) / glm::dot(along, along), 0.0f, 1.0f);
  const float reach = BoundingRadius(model) + radius;
  const glm::vec3 apart = from + along * t - centre;
  if (!(glm::dot(apart, apart) <= reach * reach)) return false;

  // In the shape's own space its cube grows by the radius, measured in world units on each axis.
  glm::vec3 half;
  for (int axis = 0; axis < 3; ++axis) {
    const float scale = glm::length(glm::vec3(model[axis]));
    if (!(scale > kFlat)) return false;
    half[axis] = 0.5f + radius / scale;
  }
  const glm::mat4 toLocal = glm::inverse(model);
  return SegmentMeetsBox(glm::vec3(toLocal * glm::vec4(from, 1.0f)),
                         glm::vec3(toLocal * glm::vec4(end, 1.0f)), half);
}

}  // namespace render
