#pragma once

#include <cstdint>

namespace engine {

/// Seeded random numbers, the same on every platform for the same seed (PCG32).
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);

  /// An integer in [min, max); `min` when `max <= min`.
  int Range(int min, int max);
  /// A real in [min, max], both ends included.
  float Range(float min, float max);
  /// A real in [0, 1].
  float value() { return Range(0.0f, 1.0f); }
  std::uint32_t NextU32();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace engine
