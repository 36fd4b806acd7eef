#include "game/recycling/scripted_animation_player.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace game {

void ScriptedAnimationPlayer::Register(engine::TypeRegistry& registry) {
  registry.Add<ScriptedAnimationPlayer>("ScriptedAnimationPlayer");
}

ScriptedAnimationPlayer::ScriptedAnimationPlayer(const ScriptedAnimationPlayer& other)
    : engine::Component(other),
      _animationLength(other._animationLength),
      _disableOnEnd(other._disableOnEnd),
      _destroyOnEnd(other._destroyOnEnd) {}

void ScriptedAnimationPlayer::Play(std::unique_ptr<IScriptedAnimation> scriptedAnimation,
                                   float length, bool disableOnEnd, bool destroyOnEnd) {
  if (!(length > 0.0f) || !scriptedAnimation) return;
  _scriptedAnimation = std::move(scriptedAnimation);
  _disableOnEnd = disableOnEnd;
  _destroyOnEnd = destroyOnEnd;
  _t = length;
  _animationLength = length;
  _scriptedAnimation->AnimateFrame(0.0f);
  ResumeUpdate();
}

void ScriptedAnimationPlayer::Update() {
  // Idle, like most boxes most of the time: off the frame's pass until the next Play.
  if (!(_t > 0.0f)) {
    PauseUpdate();
    return;
  }
  _t = std::max(_t - world().time().deltaTime(), 0.0f);
  // Clamped to 0 above, so the last frame is always drawn at exactly t = 1.
  _scriptedAnimation->AnimateFrame(1.0f - _t / _animationLength);
  if (_t > 0.0f) return;
  PauseUpdate();
  if (_destroyOnEnd) world().scene().Destroy(gameObject());
  if (_disableOnEnd) SetEnabled(false);
}

}  // namespace game
