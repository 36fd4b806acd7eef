#pragma once

#include "engine/animation/animator.h"

namespace game {

/// Every window and popup is an animator driven by this one bool parameter.
inline constexpr const char* kWindowShow = "show";

/// Shows or hides the window that `animator` drives; nothing without one.
inline void ShowWindowAnimator(engine::Animator* animator, bool show) {
  if (animator) animator->SetBool(kWindowShow, show);
}

}  // namespace game
