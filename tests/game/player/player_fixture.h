#pragma once

#include <optional>
#include <string_view>

#include "engine/core/world.h"

namespace game {

/// A quiet world stepped in frames of one fixed step each.
struct PlayerWorld {
  static engine::WorldOptions Options() {
    engine::WorldOptions options;
    options.logSink = [](engine::Log::Level, std::string_view) {};
    return options;
  }
  void StepFor(float seconds) {
    const float step = world.time().fixedDeltaTime();
    for (float t = 0.0f; t < seconds - step * 0.5f; t += step) world.Frame(step);
  }

  engine::World world{Options()};
};

}  // namespace game
