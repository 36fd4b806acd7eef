#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/navigation/navigation_grid.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// A walker that finds its own way: given a destination, it follows a path over the world's
/// `NavigationGrid`, moving its object in `FixedUpdate` by `speed` × the fixed step and keeping
/// its height. It turns to face where it walks. It does not collide with anything; the grid keeps
/// it clear of static obstacles.
///
/// The destination is a point: a target that moves after `SetDestination` is not followed. When
/// the grid's walkable cells change (a door opened) a walker on its way, or one waiting at the end
/// of a path that fell short, finds a new path from where it stands.
class NavMeshAgent : public Component {
 public:
  /// World units per second; 3.5 by default. Negative or not a number: ignored, logged once.
  float speed() const { return speed_; }
  void SetSpeed(float speed);
  /// Degrees per second that it turns toward where it walks.
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  /// Stops this near the end of its path, world units; 0 by default.
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);

  /// Finds a path from where it stands to `target` and sets off at the next fixed step. A target
  /// inside an obstacle ends at the nearest free cell, an unreachable one as near as it can get,
  /// one outside the grid at its edge (logged once). False, keeping no path, when `target` is
  /// not a number or there is nowhere to walk.
  bool SetDestination(glm::vec3 target);
  glm::vec3 destination() const { return destination_; }
  /// Drops the path: it stands still.
  void ResetPath();

  /// On its way: false before the first destination and after it arrives.
  bool hasPath() const { return hasPath_; }
  /// Paused on its path; `SetStopped(false)` walks on.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }
  /// World units per second of its last fixed step; exactly zero when it did not move.
  glm::vec3 velocity() const { return velocity_; }
  /// Along the path from where it stands to the end (on the floor plane); 0 without a path.
  float remainingDistance() const;
  /// The corners still ahead, the last one the end of the path.
  std::vector<glm::vec3> remainingCorners() const;
  PathStatus pathStatus() const { return status_; }

  void FixedUpdate() override;

  /// Scene fields "speed", "angularSpeed", "stoppingDistance"; methods SetSpeed, SetStopped,
  /// ResetPath, hasPath, isStopped, remainingDistance.
  static void Register(TypeRegistry& registry);

 private:
  void Plan();
  /// The floor angle of `forward`, radians from +z toward +x.
  float Facing(glm::vec3 forward);

  float speed_ = 3.5f;
  float angularSpeed_ = 360.0f;
  float stoppingDistance_ = 0.0f;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;  // the corner it walks toward
  std::uint64_t gridVersion_ = 0;
  // The last facing worked out, and the forward it was worked out from: a walker that has
  // turned to where it walks keeps its rotation step after step.
  glm::vec2 facedFlat_{0.0f};
  float facing_ = 0.0f;  // atan2(0, 0)
  PathStatus status_ = PathStatus::kInvalid;
  bool hasPath_ = false;
  bool shortOfDestination_ = false;  // the last path was partial: try again when the grid changes
  bool stopped_ = false;
  bool loggedTarget_ = false;
  bool loggedOutside_ = false;
  bool loggedSetting_ = false;
};

}  // namespace engine
