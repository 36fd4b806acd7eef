#pragma once

#include <cstdint>

namespace engine {

class Log;

/// The world's clock. Game time only moves with frames, so a paused world stands still.
class Time {
 public:
  /// Seconds of the frame being run; inside a fixed step, the fixed step's length.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Seconds of one physics step; 0.02 unless changed.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  /// Ignored unless positive and finite.
  void SetFixedDeltaTime(float seconds);
  /// Longest frame the world will run, in seconds: a phone back from a pause must not
  /// fast-forward the game in one frame.
  float maximumDeltaTime() const { return kMaximumDeltaTime; }
  /// Game seconds since the world began, up to the end of the current frame.
  double time() const { return time_; }
  /// Frames begun since the world began.
  std::uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  /// Starts a frame of `seconds` (clamped to [0, maximumDeltaTime]; NaN and negative values count
  /// as 0 and are logged once) and returns how many fixed steps it runs.
  int BeginFrame(float seconds, Log& log);
  void SetInFixedStep(bool inside) { inFixedStep_ = inside; }

 private:
  static constexpr float kMaximumDeltaTime = 0.1f;

  float deltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  double time_ = 0.0;
  double accumulator_ = 0.0;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  bool badFrameLogged_ = false;
};

}  // namespace engine
