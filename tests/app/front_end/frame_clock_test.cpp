/*
 * Checks how a frame clock turns the moments it is handed into frame lengths, and what hiding the
 * game does to them and to the save. The times are made up from a fixed start, so ten minutes away
 * cost no waiting. A real world runs on a preference backend that stores nothing and counts
 * flushes, which is how a pause becomes visible.
 */
#include "app/front_end/frame_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_backend.h"

namespace app {
namespace {

using namespace std::chrono_literals;

// Counts how often the world made its save durable.
class FlushCounter final : public engine::PreferenceBackend {
 public:
  explicit FlushCounter(int& flushes) : flushes_(flushes) {}
  engine::PreferenceMap Open(engine::Log&) override { return {}; }
  void Write(engine::PreferenceBatch) override {}
  void Flush() override { ++flushes_; }
  engine::PreferenceProgress WaitCommitted() override { return {}; }
  bool keepsAcrossRuns() const override { return true; }

 private:
  // Refers to the fixture's counter, which has to outlive the world that owns this backend.
  int& flushes_;
};

class FrameClockTest : public ::testing::Test {
 protected:
  FrameClockTest() : world_(Options()) {}
  engine::WorldOptions Options() {
    engine::WorldOptions options;
    options.preferences = std::make_unique<FlushCounter>(flushes_);
    return options;
  }
  // Has to stay declared before `world_`: members are built in order and destroyed in reverse, so
  // the counter is set before the world can flush and still there while it is torn down.
  int flushes_ = 0;
  engine::World world_;
  FrameClock clock_;
  const FrameClock::Clock::time_point start_{};
};

TEST_F(FrameClockTest, ShownFramesTakeTheWallTimeBetweenThem) {
  EXPECT_FLOAT_EQ(clock_.Next(start_), engine::Console::kFrameSeconds) << "nothing before it";
  EXPECT_FLOAT_EQ(clock_.Next(start_ + 30ms), 0.030f);
  EXPECT_FLOAT_EQ(clock_.Next(start_ + 45ms), 0.015f);
}

TEST_F(FrameClockTest, TimeSpentHiddenDoesNotCountAndThePauseSavesOnce) {
  clock_.Next(start_);
  clock_.Next(start_ + 20ms);
  // Only the difference from here on counts, whatever was flushed earlier.
  const int before = flushes_;
  clock_.Hide(world_);
  // The browser may say so more than once; a phone away for ten minutes comes back.
  clock_.Hide(world_);
  EXPECT_EQ(flushes_, before + 1);
  // The first frame after hiding gets the fixed length, not 600 seconds; the one after it is
  // measured again.
  EXPECT_FLOAT_EQ(clock_.Next(start_ + 10min), engine::Console::kFrameSeconds);
  EXPECT_FLOAT_EQ(clock_.Next(start_ + 10min + 20ms), 0.020f);
}

TEST_F(FrameClockTest, HidingBeforeTheFirstFrameNeedsNoPause) {
  const int before = flushes_;
  clock_.Hide(world_);
  EXPECT_EQ(flushes_, before);
  EXPECT_FLOAT_EQ(clock_.Next(start_ + 1h), engine::Console::kFrameSeconds);
}

}  // namespace
}  // namespace app
