#pragma once

namespace engine {

class World;

/// Advances every playing animator once a frame, after updates and routines.
class AnimationSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  /// Moves the animators by `seconds` of game time and fires the events they pass.
  void Update(float seconds);

 private:
  World& world_;
};

}  // namespace engine
