#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/collider_shape.h"

namespace engine {

class CharacterController;
class Collider;
class World;
template <class T>
class Ref;

/// The world's colliders and the trigger pairs kept from one physics step to the next.
///
/// Pairs. A trigger meets triggers and solid colliders (two solids are never a pair), when their
/// layers meet and they belong to different objects. A new pair calls `OnTriggerEnter(other)` on
/// every enabled component of both objects, each side getting the other's collider; a pair that
/// stops touching calls `OnTriggerExit` the same way. Reports go out at the physics step, after
/// the fixed step's `FixedUpdate`s, so an object made inside a trigger enters at the next step.
///
/// Switching off. Disabling a collider, deactivating its object or destroying it ends its pairs
/// at once: the other side's enabled components get `OnTriggerExit` with this collider (still
/// whole during the call, even when it is being destroyed), and this collider's own object hears
/// nothing, since it did the switching (a trigger toggled to re-arm itself must not see its
/// visitors leave). Switching it on again reports what is inside as entering at the next step.
///
/// Callbacks may destroy, disable or move anything: reports go out one by one from a queue, each
/// to a snapshot of the object's components, and a handle to each is tested before the call.
///
/// Cost. Colliders sit in a uniform grid of cubes, stacked in height too, so a tall pile is many
/// cells. A step looks only at colliders that moved (their transform, a parent's, a size or flag
/// changed) or were switched on since the last step; pairs of two resting colliders stay as they
/// were without a look.
class PhysicsWorld {
 public:
  static constexpr int kMaxLayers = 32;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Layers ---------------------------------------------------------------------------------
  /// Names layers 0, 1, ... in order (layer 0 is "Default" until named); at most 32, the rest are
  /// dropped with a log line.
  void SetLayerNames(const std::vector<std::string>& names);
  /// "" for an unnamed or unknown layer.
  const std::string& LayerName(int layer) const;
  /// The layer called `name`, or -1.
  int LayerIndex(std::string_view name) const;
  /// Whether colliders on layers `a` and `b` meet (both ways); all pairs meet by default.
  /// Existing pairs are looked at again at the next step. A layer outside 0-31 is logged.
  void SetLayersMeet(int a, int b, bool meet);
  /// The same by names; an unknown name is logged and changes nothing (returns false).
  bool SetLayersMeet(std::string_view a, std::string_view b, bool meet);
  bool LayersMeet(int a, int b) const;

  // --- Floor ----------------------------------------------------------------------------------
  /// Height of the ground plane that character controllers stand on, or none for no plane.
  std::optional<float> groundHeight() const { return groundHeight_; }
  void SetGroundHeight(std::optional<float> height) { groundHeight_ = height; }

  // --- Step -----------------------------------------------------------------------------------
  /// One physics step, after the fixed step's `FixedUpdate`s: reports trigger enters and exits.
  void Step();
  /// Brings the shapes of colliders that moved since the last step up to date, for queries; the
  /// pairs wait for the step.
  void Sync();

  // --- Queries --------------------------------------------------------------------------------
  /// Switched-on colliders whose bounds meet `area`, appended to `found`.
  void QueryBounds(const Bounds& area, std::vector<Collider*>& found);
  /// Every switched-on collider standing somewhere real, with its world shape.
  void ForEachCollider(const std::function<void(Collider&, const ColliderShape&)>& visit);
  /// Changes whenever a solid collider is switched on or off, or changes size or trigger flag.
  std::uint64_t solidsVersion() const { return solidsVersion_; }
  /// Changes whenever a solid collider may have moved (its transform or a parent's changed):
  /// while it and `solidsVersion` stand, every solid shape is where it was.
  std::uint64_t solidMoves() const { return solidMoves_; }
  /// Changes whenever `collider`'s shape is placed anew (after it moved); 0 when switched off.
  std::uint64_t PoseStamp(const Collider& collider) const;
  std::size_t colliderCount() const;
  /// Trigger pairs touching now.
  std::size_t pairCount() const;
  /// Colliders the broadphase has looked at so far, in steps and queries: what a crowd near a
  /// moving collider costs.
  std::uint64_t collidersVisited() const;
  /// Sub-steps character controllers have taken so far: what a move costs.
  std::uint64_t controllerSubSteps() const { return controllerSubSteps_; }

 private:
  friend class Collider;
  friend class CharacterController;
  struct Impl;

  void Add(Collider& collider);
  /// Ends its pairs, telling the other sides unless `report` is false.
  void Remove(Collider& collider, bool report = true);
  void Touch(Collider& collider, bool shapeChanged);
  /// Sends the queued enter and exit reports, unless a drain is already running.
  void Drain();
  void Tell(const Ref<Collider>& self, const Ref<Collider>& other, bool enter);
  /// `collider`'s shape as last placed, while it is switched on, has not moved since and stands
  /// somewhere real; otherwise null.
  const ColliderShape* PlacedShape(const Collider& collider) const;
  /// Solid colliders near `area` that `mover` collides with, and their shapes.
  void FindObstacles(const Bounds& area, const Collider& mover, std::vector<ColliderShape>& found);

  World& world_;
  std::unique_ptr<Impl> impl_;
  std::array<std::uint32_t, kMaxLayers> meets_;
  std::array<std::string, kMaxLayers> layerNames_;
  std::optional<float> groundHeight_ = 0.0f;
  std::uint64_t solidsVersion_ = 1;
  std::uint64_t solidMoves_ = 0;
  std::uint64_t controllerSubSteps_ = 0;
};

}  // namespace engine
