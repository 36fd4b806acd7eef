#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class Log;

/// `value` held in [`lo`, `hi`], for a value from data (a save, a scene file) that the game
/// cannot use beyond those bounds. When that changes it, one warning says so:
/// "<what> <value> is outside <lo>..<hi>; using <used>", `what` naming where it came from.
std::int32_t Bounded(Log& log, std::string_view what, std::int32_t value, std::int32_t lo,
                     std::int32_t hi);
/// The same for a float; an infinity or a NaN gives `fallback` (see `FiniteClamp`).
float Bounded(Log& log, std::string_view what, float value, float lo, float hi, float fallback);

}  // namespace engine
