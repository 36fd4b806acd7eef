#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// A surface whose normal is within about 45 degrees of straight up is a floor; steeper is a wall.
constexpr float kFloorNormalY = 0.7f;
// Push-outs per sub-step: enough for a corner of two walls and the floor at once.
constexpr int kResolveRounds = 4;
// Penetrations shallower than this are contact, not overlap: rounding must not make the
// character jitter on a surface it rests on.
constexpr float kContactSlop = 1e-5f;

/// How to leave an overlap: move `depth` world units along `normal`.
struct Push {
  glm::vec3 normal{0.0f};
  float depth = 0.0f;
};

/// The capsule being moved: a vertical segment of half-length `half` around `center`.
struct Capsule {
  glm::vec3 center;
  float radius;
  float half;
};

glm::vec2 BoxAxisX(float yaw) { return {std::cos(yaw), -std::sin(yaw)}; }
glm::vec2 BoxAxisZ(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }

bool PushFromRound(const Capsule& c, const ColliderShape& o, glm::vec3 fallback, Push& out) {
  glm::vec3 v(c.center.x - o.center.x, 0.0f, c.center.z - o.center.z);
  const float a0 = c.center.y - c.half;
  const float a1 = c.center.y + c.half;
  const float b0 = o.center.y - o.halfSegment;
  const float b1 = o.center.y + o.halfSegment;
  if (a0 > b1) {
    v.y = a0 - b1;
  } else if (b0 > a1) {
    v.y = a1 - b0;
  }
  const float reach = c.radius + o.radius;
  const float distance = glm::length(v);
  if (distance >= reach - kContactSlop) return false;
  out.normal = distance > 1e-6f ? v / distance : fallback;
  out.depth = reach - distance;
  return true;
}

bool PushFromBox(const Capsule& c, const ColliderShape& box, Push& out) {
  const glm::vec2 ax = BoxAxisX(box.yaw);
  const glm::vec2 az = BoxAxisZ(box.yaw);
  const glm::vec3 offset = c.center - box.center;
  const glm::vec3 local(glm::dot(glm::vec2(offset.x, offset.z), ax), offset.y,
                        glm::dot(glm::vec2(offset.x, offset.z), az));
  const glm::vec3 h = box.halfSize;
  const float s0 = local.y - c.half;
  const float s1 = local.y + c.half;
  // Nearest points of the segment and the box: on the floor plane a clamp, in height the
  // nearest ends of the two intervals.
  float segmentY;
  float boxY;
  if (s0 > h.y) {
    segmentY = s0;
    boxY = h.y;
  } else if (s1 < -h.y) {
    segmentY = s1;
    boxY = -h.y;
  } else {
    segmentY = boxY = std::clamp(local.y, std::max(s0, -h.y), std::min(s1, h.y));
  }
  const glm::vec3 v(local.x - std::clamp(local.x, -h.x, h.x), segmentY - boxY,
                    local.z - std::clamp(local.z, -h.z, h.z));
  const float distance = glm::length(v);
  if (distance >= c.radius - kContactSlop) return false;
  glm::vec3 normal;
  if (distance > 1e-6f) {
    normal = v / distance;
    out.depth = c.radius - distance;
  } else {
    // The segment runs through the box: leave by the shortest way, over the top, under the
    // bottom or out of a side.
    const float ways[] = {h.y - s0,      s1 + h.y,      h.x - local.x,
                          local.x + h.x, h.z - local.z, local.z + h.z};
    const glm::vec3 normals[] = {{0, 1, 0},  {0, -1, 0}, {1, 0, 0},
                                 {-1, 0, 0}, {0, 0, 1},  {0, 0, -1}};
    const auto best = std::min_element(std::begin(ways), std::end(ways)) - std::begin(ways);
    normal = normals[best];
    out.depth = ways[best] + c.radius;
  }
  const glm::vec2 flat = normal.x * ax + normal.z * az;
  out.normal = glm::vec3(flat.x, normal.y, flat.y);
  return true;
}

bool PushFrom(const Capsule& c, const ColliderShape& other, glm::vec3 fallback, Push& out) {
  return other.isBox() ? PushFromBox(c, other, out) : PushFromRound(c, other, fallback, out);
}

/// Shortens a downward `delta` so that a foot at height `foot` stops at a floor at height
/// `floor` below it; true when the floor stopped it.
bool ClampFall(glm::vec3& delta, float foot, float floor) {
  const float drop = floor - foot;  // how far down the floor is: 0 or less
  if (drop > kContactSlop || delta.y >= drop) return false;
  delta.y = std::min(drop, 0.0f);
  return true;
}

/// Whether a capsule's axis stays over the top face of `box` from `center` to `center + delta`,
/// so that the top, and nothing else of the box, can stop its fall.
bool StaysOverTop(const ColliderShape& box, glm::vec3 center, glm::vec3 delta) {
  const glm::vec2 ax = BoxAxisX(box.yaw);
  const glm::vec2 az = BoxAxisZ(box.yaw);
  auto over = [&](glm::vec3 point) {
    const glm::vec2 offset(point.x - box.center.x, point.z - box.center.z);
    return std::abs(glm::dot(offset, ax)) <= box.halfSize.x &&
           std::abs(glm::dot(offset, az)) <= box.halfSize.z;
  };
  return over(center) && over(center + delta);
}

CollisionFlags FlagOf(glm::vec3 normal) {
  if (normal.y > kFloorNormalY) return kCollisionBelow;
  if (normal.y < -kFloorNormalY) return kCollisionAbove;
  return kCollisionSides;
}

}  // namespace

CharacterController::CharacterController() : Collider(ColliderShape::Kind::kCapsule) {
  // Feet at the object's origin by default, as characters are usually built.
  center_ = {0.0f, 1.0f, 0.0f};
}

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetSkinWidth(float skin) {
  skinWidth_ = std::isfinite(skin) ? std::max(0.0f, skin) : skinWidth_;
}

CollisionFlags CharacterController::Move(glm::vec3 delta) {
  Log& log = world().log();
  PhysicsWorld& physics = world().physics();
  // A character that has not moved since the last step stands where the physics world put it.
  const ColliderShape* placed = physics.PlacedShape(*this);
  const ColliderShape start = placed ? *placed : worldShape();
  if (!IsFinite(delta) || !IsFinite(start.center) || !std::isfinite(start.radius) ||
      !std::isfinite(start.halfSegment)) {
    if (!loggedMove_) {
      loggedMove_ = true;
      log.Warning("CharacterController on \"" + gameObject().path() +
                  "\": a move or a position that is not a number; it stays where it is");
    }
    velocity_ = glm::vec3(0.0f);
    return flags_ = kCollisionNone;
  }

  const std::optional<float> ground = physics.groundHeight();
  Capsule capsule{start.center, start.radius, start.halfSegment};
  const float skin = skinWidth_;

  // A fall stops at the floor, so its part below the floor is dropped before the move is
  // sub-stepped: a character standing still for an hour, its fall speed growing all the while,
  // moves as cheaply as one that has just landed.
  const float foot = start.center.y - start.halfSegment - start.radius;
  bool landed = false;
  if (ground) landed = ClampFall(delta, foot, *ground);

  // Everything the capsule could touch on its way, and a little more for the push-outs.
  Bounds area = start.bounds();
  ColliderShape end = start;
  end.center += delta;
  area.Encapsulate(end.bounds());
  const glm::vec3 margin(capsule.radius + skin);
  area.min -= margin;
  area.max += margin;
  std::vector<ColliderShape>& obstacles = obstacles_;
  obstacles.clear();
  physics.FindObstacles(area, *this, obstacles);

  for (const ColliderShape& obstacle : obstacles) {
    if (obstacle.isBox() && StaysOverTop(obstacle, start.center, delta)) {
      landed |= ClampFall(delta, foot, obstacle.center.y + obstacle.halfSize.y);
    }
  }

  // Two shapes sharing a centre give no direction to leave by: go back the way it came.
  const glm::vec2 flatDelta(delta.x, delta.z);
  const glm::vec3 fallback =
      glm::length(flatDelta) > 1e-6f
          ? -glm::vec3(flatDelta.x, 0.0f, flatDelta.y) / glm::length(flatDelta)
          : glm::vec3(1.0f, 0.0f, 0.0f);

  auto resolve = [&](Capsule& c) {
    std::uint8_t touched = kCollisionNone;
    for (int round = 0; round < kResolveRounds; ++round) {
      bool pushed = false;
      for (const ColliderShape& obstacle : obstacles) {
        Push push;
        if (!PushFrom(c, obstacle, fallback, push)) continue;
        c.center += push.normal * push.depth;
        touched |= FlagOf(push.normal);
        pushed = true;
      }
      if (ground && c.center.y - c.half - c.radius < *ground) {
        c.center.y = *ground + c.half + c.radius;
        touched |= kCollisionBelow;
        pushed = true;
      }
      if (!pushed) break;
    }
    return touched;
  };

  // Sub-steps of at most half a radius, so that a fast move cannot pass through a thin wall.
  const float reach = std::max(capsule.radius * 0.5f, 0.01f);
  const int steps = std::clamp(static_cast<int>(std::ceil(glm::length(delta) / reach)), 1, 64);
  const glm::vec3 step = delta / static_cast<float>(steps);
  physics.controllerSubSteps_ += static_cast<std::uint64_t>(steps);
  std::uint8_t touched = landed ? kCollisionBelow : kCollisionNone;
  for (int i = 0; i < steps; ++i) {
    capsule.center += step;
    touched |= resolve(capsule);
  }

  // Standing: a floor within the skin below, whether or not this move pressed into it.
  bool grounded = (touched & kCollisionBelow) != 0;
  if (!grounded) {
    Capsule probe = capsule;
    probe.center.y -= skin;
    if (ground && probe.center.y - probe.half - probe.radius < *ground) grounded = true;
    for (const ColliderShape& obstacle : obstacles) {
      Push push;
      if (grounded) break;
      if (PushFrom(probe, obstacle, fallback, push) && push.normal.y > kFloorNormalY) {
        grounded = true;
      }
    }
  }

  const glm::vec3 moved = capsule.center - start.center;
  if (moved != glm::vec3(0.0f)) transform().SetPosition(transform().position() + moved);
  const float seconds = world().time().deltaTime();
  velocity_ = seconds > 0.0f ? moved / seconds : glm::vec3(0.0f);
  grounded_ = grounded;
  flags_ = static_cast<CollisionFlags>(touched);
  return flags_;
}

}  // namespace engine
