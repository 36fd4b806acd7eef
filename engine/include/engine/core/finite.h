#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// `value` held in [`lo`, `hi`]; an infinity or a NaN gives `fallback`. A float from data (a save,
/// a scene file, the console) goes through this before it reaches a position, a price or a balance:
/// an infinity or a NaN there spreads to everything it touches and survives no reload.
inline float FiniteClamp(float value, float lo, float hi, float fallback) {
  if (!std::isfinite(value)) return fallback;
  return std::clamp(value, lo, hi);
}

}  // namespace engine
