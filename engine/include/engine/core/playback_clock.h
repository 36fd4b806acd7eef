#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// When something that plays for a length of game time (a sound, a particle effect) was started,
/// so that it knows whether it still plays without being updated. A copy made by `Instantiate`
/// starts stopped.
class PlaybackClock {
 public:
  PlaybackClock() = default;
  PlaybackClock(const PlaybackClock&) {}
  PlaybackClock& operator=(const PlaybackClock&) = delete;

  /// Starts (again) at game time `now`.
  void Start(double now) {
    playing_ = true;
    start_ = now;
    ++plays_;
  }
  void Stop() { playing_ = false; }
  /// Started, not stopped, and not yet past `length` seconds unless it loops.
  bool Playing(double now, double length, bool loop) const {
    return playing_ && (loop || now - start_ < length);
  }
  /// Seconds into the current play, wrapped by `length` when looping; 0 when not playing.
  double Position(double now, double length, bool loop) const {
    if (!Playing(now, length, loop) || !(length > 0.0)) return 0.0;
    return std::fmod(now - start_, length);
  }
  /// Every `Start` counted: a front end that saw fewer starts the effect again.
  std::uint64_t plays() const { return plays_; }

 private:
  bool playing_ = false;
  double start_ = 0.0;
  std::uint64_t plays_ = 0;
};

}  // namespace engine
