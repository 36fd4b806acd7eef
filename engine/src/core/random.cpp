/*
 * Generates repeatable random numbers with a PCG generator: a 64-bit linear congruential state
 * whose output is mixed and rotated down to 32 bits. Both Range forms draw from NextU32, so the
 * order of calls decides which number each caller gets.
 */
#include "engine/core/random.h"

#include <algorithm>

namespace engine {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the state to run through its full period.
  increment_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL + seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift below 32 when rot is 0, where a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int min, int max) {
  // An empty or reversed range returns min without drawing a number.
  if (max <= min) return min;
  // Lemire's multiply-and-reject: unbiased for any span, no division in the common case.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  std::uint64_t product = std::uint64_t{NextU32()} * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    // This is 2^32 mod span. For a span of 10 it is 6, so products whose low half is 0 to 5 are
    // drawn again.
    const std::uint32_t threshold = -span % span;
    while (low < threshold) {
      product = std::uint64_t{NextU32()} * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  // The high half lies in 0 to span - 1, so max itself is not returned.
  return static_cast<int>(static_cast<std::int64_t>(min) +
                          static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
  const double unit = NextU32() / 4294967295.0;  // both ends reachable
  const double value = min + (static_cast<double>(max) - min) * unit;
  // Ordering the bounds lets min be greater than max, and the clamp removes any rounding
  // overshoot.
  return static_cast<float>(std::clamp(value, static_cast<double>(std::min(min, max)),
                                       static_cast<double>(std::max(min, max))));
}

}  // namespace engine
