#include "engine/core/time.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
// Frame times arrive as floats: five frames of 0.02 f sum to a hair under 0.1, and must still
// make five fixed steps.
constexpr double kStepTolerance = 1e-6;
}  // namespace

void Time::SetFixedDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0f) fixedDeltaTime_ = seconds;
}

int Time::BeginFrame(float seconds, Log& log) {
  if (!(seconds >= 0.0f)) {  // NaN fails every comparison
    if (!badFrameLogged_) {
      log.Warning("frame time " + std::to_string(seconds) +
                  " s is not a duration; running it as 0");
      badFrameLogged_ = true;
    }
    seconds = 0.0f;
  }
  deltaTime_ = std::fmin(seconds, kMaximumDeltaTime);
  time_ += deltaTime_;
  ++frameCount_;
  accumulator_ += deltaTime_;
  const int steps = static_cast<int>(std::floor((accumulator_ + kStepTolerance) / fixedDeltaTime_));
  accumulator_ = std::fmax(0.0, accumulator_ - steps * static_cast<double>(fixedDeltaTime_));
  return steps;
}

}  // namespace engine
