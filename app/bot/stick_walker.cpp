#include "app/bot/stick_walker.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/navigation/navigation_grid.h"

namespace app {
namespace {

glm::vec2 Ground(glm::vec3 point) { return {point.x, point.z}; }

}  // namespace

void StickWalker::SetDestination(glm::vec3 destination) {
  if (destination_ &&
      glm::distance(Ground(*destination_), Ground(destination)) < kSameDestination) {
    return;
  }
  destination_ = destination;
  corners_.clear();
  arrived_ = false;
}

void StickWalker::Stop() {
  destination_.reset();
  corners_.clear();
  arrived_ = false;
}

void StickWalker::Plan(glm::vec3 player) {
  engine::NavigationGrid& grid = world_.navigation();
  const engine::NavPath path = grid.FindPath(player, *destination_, avoid_);
  corners_ = path.corners;
  // The last cell the grid reaches may stand off a trigger inside an obstacle's margin; the
  // stick goes on to the destination itself from there, as a player would push into it.
  if (path.status != engine::PathStatus::kInvalid) corners_.push_back(*destination_);
  next_ = corners_.empty() ? 0 : 1;
  sincePlan_ = 0.0f;
  gridVersion_ = grid.version();
}

glm::vec2 StickWalker::Steer(glm::vec3 player, float deltaTime) {
  if (!destination_) return {0.0f, 0.0f};
  if (glm::distance(Ground(player), Ground(*destination_)) <= kArrivedDistance) {
    arrived_ = true;
    return {0.0f, 0.0f};
  }
  arrived_ = false;
  sincePlan_ += deltaTime;
  // A path is planned again when the yard changes, and now and then in case the walk has been
  // pushed off it (by a worker, a vehicle) or the way it takes has closed.
  if (corners_.empty() || sincePlan_ >= kReplanSeconds ||
      gridVersion_ != world_.navigation().version()) {
    Plan(player);
  }
  while (next_ + 1 < corners_.size() &&
         glm::distance(Ground(player), Ground(corners_[next_])) <= kArrivedDistance) {
    ++next_;
  }
  const glm::vec3 corner = next_ < corners_.size() ? corners_[next_] : *destination_;
  const glm::vec2 toward = Ground(corner) - Ground(player);
  const float length = glm::length(toward);
  return length > 1e-4f ? toward / length : glm::vec2(0.0f);
}

}  // namespace app
