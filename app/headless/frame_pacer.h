#pragma once

#include <chrono>

namespace app {

/// Holds a run to real time: `Wait` sleeps until the next frame is due. A run that falls behind
/// (a slow frame, a stopped process) starts over from now instead of racing to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// `frameSeconds` of real time per frame; [Limit: > 0].
  explicit FramePacer(double frameSeconds);

  /// Call once per frame, after running it.
  void Wait();

 private:
  Clock::duration frame_;
  Clock::time_point next_;
};

}  // namespace app
