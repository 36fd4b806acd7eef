#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/navigation/navigation_grid.h"

namespace engine {
class World;
}  // namespace engine

namespace app {

/// Walks the player to a point the way a thumb would: it plans a path round what stands in the
/// way on the yard's walkable grid and holds the stick toward the next corner.
class StickWalker {
 public:
  /// Within this of the destination counts as there, world units.
  static constexpr float kArrivedDistance = 0.35f;
  /// A destination that moves less than this keeps the path already planned.
  static constexpr float kSameDestination = 0.5f;
  /// Seconds a path is followed before it is planned again (the yard changes: doors, machines).
  static constexpr float kReplanSeconds = 5.0f;

  explicit StickWalker(engine::World& world) : world_(world) {}

  void SetDestination(glm::vec3 destination);
  /// Patches of floor to keep off on the way (pads not meant to be paid); the next plan uses them.
  void SetAvoid(std::vector<engine::AvoidArea> avoid) { avoid_ = std::move(avoid); }
  void Stop();
  /// The stick for this frame, from the player's position; zero once there.
  glm::vec2 Steer(glm::vec3 player, float deltaTime);
  bool arrived() const { return arrived_; }
  std::optional<glm::vec3> destination() const { return destination_; }

 private:
  void Plan(glm::vec3 player);

  engine::World& world_;
  std::optional<glm::vec3> destination_;
  std::vector<glm::vec3> corners_;
  std::vector<engine::AvoidArea> avoid_;
  std::size_t next_ = 0;
  float sincePlan_ = 0.0f;
  std::uint64_t gridVersion_ = 0;
  bool arrived_ = false;
};

}  // namespace app
