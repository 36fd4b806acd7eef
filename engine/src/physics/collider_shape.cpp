#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine {

namespace {

// The box's own x and z axes on the floor plane.
glm::vec2 AxisX(float yaw) { return {std::cos(yaw), -std::sin(yaw)}; }
glm::vec2 AxisZ(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }

/// `offset` (world, from the box centre) in the box's own frame; y is unchanged by a yaw.
glm::vec3 ToBoxFrame(const ColliderShape& box, glm::vec3 offset) {
  const glm::vec2 flat(offset.x, offset.z);
  return {glm::dot(flat, AxisX(box.yaw)), offset.y, glm::dot(flat, AxisZ(box.yaw))};
}

/// Gap between the intervals [a0, a1] and [b0, b1]; 0 when they meet.
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, a0 - b1, b0 - a1}); }

bool RoundRound(const ColliderShape& a, const ColliderShape& b) {
  const float dx = a.center.x - b.center.x;
  const float dz = a.center.z - b.center.z;
  const float dy = Gap(a.center.y - a.halfSegment, a.center.y + a.halfSegment,
                       b.center.y - b.halfSegment, b.center.y + b.halfSegment);
  const float reach = a.radius + b.radius;
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

// A vertical segment and a box that only turns about y: the distance splits into a floor part
// and a height part, so no general segment-box search is needed.
bool RoundBox(const ColliderShape& round, const ColliderShape& box) {
  const glm::vec3 local = ToBoxFrame(box, round.center - box.center);
  const float dx = std::max(0.0f, std::abs(local.x) - box.halfSize.x);
  const float dz = std::max(0.0f, std::abs(local.z) - box.halfSize.z);
  const float dy = Gap(local.y - round.halfSegment, local.y + round.halfSegment, -box.halfSize.y,
                       box.halfSize.y);
  return dx * dx + dy * dy + dz * dz <= round.radius * round.radius;
}

float Reach(const ColliderShape& box, glm::vec2 axis) {
  return box.halfSize.x * std::abs(glm::dot(AxisX(box.yaw), axis)) +
         box.halfSize.z * std::abs(glm::dot(AxisZ(box.yaw), axis));
}

bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
  if (std::abs(a.center.y - b.center.y) > a.halfSize.y + b.halfSize.y) return false;
  const glm::vec2 between(b.center.x - a.center.x, b.center.z - a.center.z);
  const glm::vec2 axes[] = {AxisX(a.yaw), AxisZ(a.yaw), AxisX(b.yaw), AxisZ(b.yaw)};
  for (glm::vec2 axis : axes) {
    if (std::abs(glm::dot(between, axis)) > Reach(a, axis) + Reach(b, axis)) return false;
  }
  return true;
}

}  // namespace

void Bounds::Encapsulate(const Bounds& other) {
  min = glm::min(min, other.min);
  max = glm::max(max, other.max);
}

Bounds ColliderShape::bounds() const {
  glm::vec3 extent;
  if (kind == Kind::kBox) {
    const float c = std::abs(std::cos(yaw));
    const float s = std::abs(std::sin(yaw));
    extent = {halfSize.x * c + halfSize.z * s, halfSize.y, halfSize.x * s + halfSize.z * c};
  } else {
    extent = {radius, halfSegment + radius, radius};
  }
  return {center - extent, center + extent};
}

bool Overlaps(const ColliderShape& a, const ColliderShape& b) {
  if (a.isBox() && b.isBox()) return BoxBox(a, b);
  if (a.isBox()) return RoundBox(b, a);
  if (b.isBox()) return RoundBox(a, b);
  return RoundRound(a, b);
}

float FloorDistance(const ColliderShape& shape, glm::vec2 point) {
  if (!shape.isBox()) {
    return std::max(0.0f,
                    glm::length(point - glm::vec2(shape.center.x, shape.center.z)) - shape.radius);
  }
  const glm::vec3 local =
      ToBoxFrame(shape, glm::vec3(point.x, shape.center.y, point.y) - shape.center);
  const glm::vec2 outside(std::max(0.0f, std::abs(local.x) - shape.halfSize.x),
                          std::max(0.0f, std::abs(local.z) - shape.halfSize.z));
  return glm::length(outside);
}

}  // namespace engine
