#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

/// Integer steps on values that come from a save, a scene file or the console: any of them may sit
/// at a limit, and a step past it must hold there rather than wrap (undefined behaviour, and a
/// release build would save the wrapped value).

/// `wide` held in the range of a 32-bit int.
constexpr std::int32_t SaturateToInt(std::int64_t wide) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return SaturateToInt(std::int64_t{a} + b);
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return SaturateToInt(std::int64_t{a} - b);
}

/// Two 32-bit factors always fit in 64 bits, so the wide product is exact before it is held.
constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
  return SaturateToInt(std::int64_t{a} * b);
}

/// `value` truncated toward zero, held in the range of a 32-bit int; NaN gives 0. A plain cast of a
/// float at or beyond 2^31 is undefined.
inline std::int32_t SaturatingTrunc(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kBelowMin = -2147483649.0;  // exclusive bounds: both are exact in a double
  constexpr double kAboveMax = 2147483648.0;
  if (value <= kBelowMin) return std::numeric_limits<std::int32_t>::min();
  if (value >= kAboveMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace engine
