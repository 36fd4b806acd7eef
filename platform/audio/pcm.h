#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// Mono 16-bit sound samples, ready for a sound device.
struct Pcm {
  /// Samples per second.
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};

}  // namespace platform
