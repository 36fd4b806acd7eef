#pragma once

#include <string_view>

#include "engine/core/world.h"

namespace binwright::testing {

/// Options for a world whose log stays out of the test output.
inline engine::WorldOptions QuietWorld() {
  engine::WorldOptions options;
  options.logSink = [](engine::Log::Level, std::string_view) {};
  return options;
}

}  // namespace binwright::testing
