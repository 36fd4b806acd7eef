#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/recycling/i_scripted_animation.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Plays one `IScriptedAnimation` over a length of game time, then optionally destroys its
/// object and disables itself. Sits on the box's own object, so destroying its object removes
/// the box.
class ScriptedAnimationPlayer : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  ScriptedAnimationPlayer() = default;
  /// A copy (`Instantiate`) starts idle: the original's animation moves the original's parts.
  ScriptedAnimationPlayer(const ScriptedAnimationPlayer& other);

  void Update() override;

  /// Starts `scriptedAnimation` over `length` seconds and draws its start pose at once; it
  /// replaces a running animation without that one's end actions. A length of 0 or less (or
  /// not a number) is ignored and a running animation continues.
  void Play(std::unique_ptr<IScriptedAnimation> scriptedAnimation, float length, bool disableOnEnd,
            bool destroyOnEnd);

  /// Seconds left of the current animation; 0 when idle.
  float _t = 0.0f;
  /// Seconds, > 0.
  float _animationLength = 1.0f;
  bool _disableOnEnd = false;
  bool _destroyOnEnd = false;
  std::unique_ptr<IScriptedAnimation> _scriptedAnimation;
};

}  // namespace game
