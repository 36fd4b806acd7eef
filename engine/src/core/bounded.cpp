/*
 * Limits a value to a range and logs a warning whenever the result differs from what was passed
 * in. The integer form takes the nearer end of the range; the float form leaves the choice to
 * FiniteClamp, which also gets a fallback.
 */
#include "engine/core/bounded.h"

#include <algorithm>
#include <string>

#include "engine/core/charconv.h"
#include "engine/core/finite.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Takes the numbers as text so that both overloads share one message, such as "volume 12 is
// outside 0..10; using 10".
void WarnOutside(Log& log, std::string_view what, const std::string& value, const std::string& lo,
                 const std::string& hi, const std::string& used) {
  log.Warning(std::string(what) + " " + value + " is outside " + lo + ".." + hi + "; using " +
              used);
}

}  // namespace

std::int32_t Bounded(Log& log, std::string_view what, std::int32_t value, std::int32_t lo,
                     std::int32_t hi) {
  // std::clamp requires lo <= hi; a reversed range is undefined behaviour.
  const std::int32_t used = std::clamp(value, lo, hi);
  if (used != value) {
    WarnOutside(log, what, std::to_string(value), std::to_string(lo), std::to_string(hi),
                std::to_string(used));
  }
  return used;
}

float Bounded(Log& log, std::string_view what, float value, float lo, float hi, float fallback) {
  const float used = FiniteClamp(value, lo, hi, fallback);
  // A NaN differs from every value, itself too, so it is reported as well.
  if (used != value) {
    WarnOutside(log, what, FloatText(value), FloatText(lo), FloatText(hi), FloatText(used));
  }
  return used;
}

}  // namespace engine
