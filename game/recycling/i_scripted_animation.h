#pragma once

namespace game {

/// A short scripted move of one transform, sampled by progress. `ScriptedAnimationPlayer` owns
/// the current one and samples it once a frame.
class IScriptedAnimation {
 public:
  virtual ~IScriptedAnimation() = default;
  /// Sets the target's pose for progress `t` in [0, 1]: 0 the start pose, 1 the rest pose.
  virtual void AnimateFrame(float t) = 0;
};

}  // namespace game
