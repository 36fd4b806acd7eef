#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace engine {

void AnimationSystem::Update(float seconds) {
  updating_ = true;
  // An event may enable, disable or destroy animators: new ones are appended past `count`, and
  // ones that leave are nulled, never erased, until the pass is over.
  for (std::size_t i = 0, count = animators_.size(); i < count; ++i) {
    Animator* animator = animators_[i].get();
    if (animator && animator->isActiveAndEnabled()) animator->Step(seconds);
  }
  updating_ = false;
  if (stale_) {
    std::erase_if(animators_, [](const Ref<Animator>& animator) { return !animator; });
    stale_ = false;
  }
}

std::size_t AnimationSystem::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(
      animators_.begin(), animators_.end(),
      [](const Ref<Animator>& animator) { return animator && animator->isActiveAndEnabled(); }));
}

void AnimationSystem::WarnOnce(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second) world_.log().Warning(text);
}

void AnimationSystem::Register(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::Unregister(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (updating_) {
    *it = nullptr;
    stale_ = true;
  } else {
    animators_.erase(it);
  }
}

}  // namespace engine
