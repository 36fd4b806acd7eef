#pragma once

#include <chrono>

namespace engine {
class World;
}

namespace app {

/// The seconds each shown frame moves the world on: the wall time since the last one, except
/// that time spent put away (a minimised window, a hidden page) does not count. A phone's
/// browser stops calling a hidden page, so the first frame back would otherwise be minutes long.
class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  /// The front end was put away: the world pauses (its save made durable, as the game may be
  /// killed now) the first time only.
  void Hide(engine::World& world);
  /// Seconds for the frame drawn at `now`: one console frame for the first and for the first
  /// after `Hide`, else the time since the last frame.
  float Next(Clock::time_point now);

 private:
  bool shown_ = false;
  Clock::time_point last_;
};

}  // namespace app
