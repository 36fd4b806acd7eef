#pragma once

#include <array>
#include <cstddef>

namespace app {

/// Coins earned a second over the last few minutes, from the lifetime earnings seen now and then.
class IncomeMeter {
 public:
  /// Simulated seconds between two readings kept, and how many are kept.
  static constexpr double kReadingSeconds = 30.0;
  static constexpr std::size_t kReadings = 10;

  /// Lifetime earnings `earned` at simulated `time`; called as often as the caller likes.
  void Add(double time, float earned);
  /// Coins a second between the oldest reading kept and the newest; 0 before two readings.
  float rate() const;

 private:
  struct Reading {
    double time;
    float earned;
  };
  std::array<Reading, kReadings> readings_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

}  // namespace app
