#pragma once

namespace engine {

class World;

/// The world's colliders: trigger pairs kept from one physics step to the next.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world) : world_(world) {}
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One physics step, after the fixed step's `FixedUpdate`s: reports trigger enters and exits.
  void Step();

 private:
  World& world_;
};

}  // namespace engine
