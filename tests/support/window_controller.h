#pragma once

#include <memory>

#include "engine/animation/animator_controller.h"

namespace binwright::testing {

/// A controller like the yard's windows' and popups': the bool "show" and one state, for tests
/// that read what a window was told.
inline std::shared_ptr<engine::AnimatorController> WindowController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters.push_back({.name = "show"});
  controller->states.emplace_back().name = "Hidden";
  return controller;
}

}  // namespace binwright::testing
