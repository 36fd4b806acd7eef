/*
 * Checks how Time turns raw frame lengths into clock time and fixed steps of 0.02 s. BeginFrame
 * clamps the length, adds it to what the previous frames left over and returns how many whole
 * steps fit; the rest is carried on.
 */
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct StepCase {
  const char* name;
  std::vector<float> frames;
  std::vector<int> steps;  // fixed steps of each frame, 0.02 s each
};

TEST(Time, FixedStepsFollowTheAccumulatedFrameTime) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // At 60 fps the first 16.7 ms is short of a step. The second makes 33.3 ms, which gives one step
  // and leaves 13.3 ms, and so on. Likewise 0.05 s gives 2 steps and leaves 0.01 s, so the next
  // 0.05 s gives 3.
  const StepCase cases[] = {
      {"exact step", {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
      {"60 fps", {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f}, {0, 1, 1, 1, 1, 1}},
      {"half steps", {0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
      {"several per frame", {0.05f, 0.05f}, {2, 3}},
      {"long frame clamped to 0.1 s", {5.0f, 0.1f}, {5, 5}},
      {"endless frame clamped", {inf}, {5}},
      {"zero, negative and NaN run no time", {0.0f, -1.0f, nan, 0.02f}, {0, 0, 0, 1}},
  };
  for (const StepCase& c : cases) {
    Log log;
    log.SetSink([](Log::Level, std::string_view) {});
    Time time;
    std::vector<int> steps;
    for (float frame : c.frames) steps.push_back(time.BeginFrame(frame, log));
    EXPECT_EQ(steps, c.steps) << c.name;
  }
}

TEST(Time, ClockAdvancesByTheClampedFrameAndFixedStepsReportTheirLength) {
  Log log;
  log.SetSink([](Log::Level, std::string_view) {});
  log.SetCapture(true);
  Time time;
  time.BeginFrame(0.5f, log);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.1f);
  EXPECT_NEAR(time.time(), 0.1, 1e-7);
  // deltaTime() has two readings: the fixed step while this flag is set, the clamped frame
  // otherwise.
  time.SetInFixedStep(true);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.02f);
  time.SetInFixedStep(false);

  time.BeginFrame(std::numeric_limits<float>::quiet_NaN(), log);
  time.BeginFrame(-3.0f, log);
  EXPECT_NEAR(time.time(), 0.1, 1e-7);
  // Broken frames are counted although they add no time.
  EXPECT_EQ(time.frameCount(), 3u);
  EXPECT_EQ(log.lines().size(), 1u) << "a broken clock is reported once, not every frame";
}

}  // namespace
}  // namespace engine
