#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation_library.h"
#include "engine/core/ref.h"

namespace engine {

class Animator;
class World;

/// Advances every playing animator once a frame, after updates and routines, and keeps the
/// clips and controllers that scene files define.
class AnimationSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  /// Moves the animators by `seconds` of game time and fires the events they pass, in the order
  /// they were enabled. One enabled during this pass first plays at the next.
  void Update(float seconds);

  AnimationLibrary& library() { return library_; }
  const AnimationLibrary& library() const { return library_; }
  /// Animators enabled on active objects.
  std::size_t animatorCount() const;

  /// Logs `text` as a warning the first time `key` is given in this world, so that bad scene
  /// data played every frame reports once.
  void WarnOnce(const std::string& key, const std::string& text);

 private:
  friend class Animator;
  void Register(Animator& animator);
  void Unregister(Animator& animator);

  World& world_;
  AnimationLibrary library_;
  std::vector<Ref<Animator>> animators_;  // null where one left during a pass
  std::set<std::string, std::less<>> warned_;
  bool updating_ = false;
  bool stale_ = false;
};

}  // namespace engine
