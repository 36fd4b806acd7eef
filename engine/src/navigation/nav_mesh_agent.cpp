/*
 * Walks an object along a path over the navigation grid, at a limited speed and turning rate.
 * SetDestination plans the path at once, and FixedUpdate follows its corners, planning again
 * whenever the grid's version has changed. next_ is the corner being walked to, and while hasPath_
 * is true it is a valid index into corners_. Distances are measured on the ground plane, ignoring
 * height.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/scene/rotation.h"

namespace engine {

namespace {
float FlatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

void NavMeshAgent::SetSpeed(float speed) {
  if (std::isfinite(speed) && speed >= 0.0f) {
    speed_ = speed;
  } else if (!loggedSetting_) {
    loggedSetting_ = true;
    world().log().Warning("NavMeshAgent on \"" + gameObject().path() +
                          "\": a speed must be a number, 0 or more; keeping " +
                          std::to_string(speed_));
  }
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  if (std::isfinite(degreesPerSecond) && degreesPerSecond >= 0.0f) angularSpeed_ = degreesPerSecond;
}

void NavMeshAgent::SetStoppingDistance(float distance) {
  if (std::isfinite(distance) && distance >= 0.0f) stoppingDistance_ = distance;
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
  if (!IsFinite(target)) {
    if (!loggedTarget_) {
      loggedTarget_ = true;
      world().log().Warning("NavMeshAgent on \"" + gameObject().path() +
                            "\": a destination that is not a number; it stays where it is");
    }
    return false;
  }
  destination_ = target;
  Plan();
  // Also true when there is nothing to walk, as long as the plan was not invalid.
  return hasPath_ || status_ != PathStatus::kInvalid;
}

void NavMeshAgent::Plan() {
  NavigationGrid& grid = world().navigation();
  NavPath path = grid.FindPath(transform().position(), destination_);
  // Remembered so that FixedUpdate can tell when the path rests on an outdated grid.
  gridVersion_ = grid.version();
  status_ = path.status;
  if (path.destinationOutside && !loggedOutside_) {
    loggedOutside_ = true;
    world().log().Warning("NavMeshAgent on \"" + gameObject().path() +
                          "\": a destination outside the walkable grid; it goes to the edge");
  }
  corners_ = std::move(path.corners);
  // Walking begins with the second corner, the first being the path's starting end. A path of one
  // corner leaves hasPath_ false.
  next_ = 1;
  hasPath_ = status_ != PathStatus::kInvalid && next_ < corners_.size();
  // Stays set after a partial path has been walked, which keeps FixedUpdate watching for a grid
  // change that opens the rest of the way.
  shortOfDestination_ = status_ == PathStatus::kPartial;
  if (!hasPath_) corners_.clear();
}

// Clearing shortOfDestination_ as well stops the replanning, so the agent rests until the next
// SetDestination.
void NavMeshAgent::ResetPath() {
  corners_.clear();
  next_ = 0;
  hasPath_ = false;
  shortOfDestination_ = false;
  velocity_ = glm::vec3(0.0f);
}

// Adds the straight line to the next corner and the legs after it. Without a path it is 0, even if
// the destination was not reached.
float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  float total = FlatDistance(transform().position(), corners_[next_]);
  for (std::size_t i = next_ + 1; i < corners_.size(); ++i) {
    total += FlatDistance(corners_[i - 1], corners_[i]);
  }
  return total;
}

std::vector<glm::vec3> NavMeshAgent::remainingCorners() const {
  if (!hasPath_) return {};
  return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()};
}

void NavMeshAgent::FixedUpdate() {
  // Reset first, so that each early return below leaves the agent with zero velocity.
  velocity_ = glm::vec3(0.0f);
  if (stopped_ || !(hasPath_ || shortOfDestination_)) return;
  NavigationGrid& grid = world().navigation();
  // Refreshed before the comparison, so that the version reflects the current grid.
  grid.Refresh();
  if (grid.version() != gridVersion_) Plan();
  // Planning again may have found no way.
  if (!hasPath_) return;
  if (stoppingDistance_ > 0.0f && remainingDistance() <= stoppingDistance_) {
    corners_.clear();
    hasPath_ = false;
    return;
  }
  const float seconds = world().time().fixedDeltaTime();
  const glm::vec3 start = transform().position();
  glm::vec3 at = start;
  // The distance it may cover this step, spent across several corners if need be. At speed 3.5 and
  // 0.02 s it is 0.07: a corner 0.05 away is passed and 0.02 goes towards the next.
  float budget = speed_ * seconds;
  while (budget > 0.0f && next_ < corners_.size()) {
    // Takes the agent's own height, so walking never moves it up or down.
    const glm::vec3 corner(corners_[next_].x, start.y, corners_[next_].z);
    const float distance = FlatDistance(at, corner);
    // A corner at distance 0 is passed here, so the division below never has a zero divisor.
    if (distance <= budget) {
      at = corner;
      budget -= distance;
      ++next_;
    } else {
      at += (corner - at) * (budget / distance);
      budget = 0.0f;
    }
  }
  if (next_ >= corners_.size()) {
    corners_.clear();
    hasPath_ = false;
  }
  const glm::vec3 moved = at - start;
  if (moved == glm::vec3(0.0f)) return;
  transform().SetPosition(at);
  // Based on the distance really covered, so the last step of a path can be slower than speed_.
  velocity_ = moved / seconds;

  // Face the way it walks, turning at most angularSpeed this step.
  const float wanted = std::atan2(moved.x, moved.z);
  const float facing = Facing(transform().forward());
  // Picks the shorter way round: from -170 to 170 degrees the difference of 340 becomes -20.
  float turn = std::remainder(wanted - facing, 2.0f * glm::pi<float>());
  // At 120 degrees per second and 0.02 s the limit is 2.4 degrees.
  const float most = glm::radians(angularSpeed_) * seconds;
  turn = std::clamp(turn, -most, most);
  if (turn != 0.0f) {
    transform().SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * transform().rotation());
  }
}

// Keeps the last angle, so atan2 runs again only when the direction has changed, which it does not
// on a straight walk.
float NavMeshAgent::Facing(glm::vec3 forward) {
  // Compared bit for bit: atan2 tells +0 from -0.
  const glm::vec2 flat(forward.x, forward.z);
  if (std::memcmp(&flat, &facedFlat_, sizeof flat) != 0) {
    facedFlat_ = flat;
    // flat.y holds the z component, so this angle is measured like the wanted one in FixedUpdate.
    facing_ = std::atan2(flat.x, flat.y);
  }
  return facing_;
}

}  // namespace engine
