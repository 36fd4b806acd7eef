/*
 * Checks what the console's flush command answers: the last frame whose changes are stored and the
 * last one that is synced. A backend that lags by a set number of batches is run for ten frames,
 * some of which change a key. Once every batch is stored or synced, later frames without changes
 * count as well, so the answer can pass the last written frame.
 */
#include "engine/prefs/prefs_console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace engine {
namespace {

/// Stores a batch only once `lag` newer ones have come after it, and syncs one batch later
/// still: a writer that trails the frames.
class TrailingBackend final : public PreferenceBackend {
 public:
  explicit TrailingBackend(std::size_t lag) : lag_(lag) {}

  PreferenceMap Open(Log&) override { return {}; }
  void Write(PreferenceBatch batch) override { frames_.push_back(batch.frame); }
  void Flush() override {}
  PreferenceProgress WaitCommitted() override { return {Trailing(lag_), Trailing(lag_ + 1)}; }
  bool keepsAcrossRuns() const override { return true; }

 private:
  std::uint64_t Trailing(std::size_t lag) const {
    // With frames 2, 5 and 7 written, a lag of 1 gives frames_[1] = 5 and a lag of 2 gives
    // frames_[0] = 2. Too few batches give 0, meaning none yet.
    return frames_.size() > lag ? frames_[frames_.size() - 1 - lag] : 0;
  }
  std::size_t lag_;
  std::vector<std::uint64_t> frames_;
};

TEST(PrefsConsole, FlushAnswersTheLastFramesStoredAndSynced) {
  const struct {
    const char* name;
    std::size_t lag;            // batches the backend trails by
    std::vector<int> writesAt;  // frames that change a key, of 10
    const char* answer;
  } cases[] = {
      {"a backend that keeps up: frames without changes count too",
       0,
       {2, 5},
       R"({"committedFrame":10,"syncedFrame":2})"},
      {"one that trails by a batch", 1, {2, 5, 7}, R"({"committedFrame":5,"syncedFrame":2})"},
      {"nothing stored yet", 3, {2, 5}, R"({"committedFrame":0,"syncedFrame":0})"},
      {"nothing written: nothing to lose", 3, {}, R"({"committedFrame":10,"syncedFrame":10})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorldOptions options = binwright::testing::QuietWorld();
    options.preferences = std::make_unique<TrailingBackend>(c.lag);
    World world(std::move(options));
    Console console(world);
    for (int frame = 1; frame <= 10; ++frame) {
      for (const int at : c.writesAt) {
        // The key gets a new value in each listed frame, so every one of them sends a batch.
        if (at == frame) world.prefs().SetInt("coins", frame);
      }
      console.Execute("frames 1");
    }
    EXPECT_EQ(console.Execute("flush"), std::string(c.answer));
  }
}

TEST(PrefsConsole, FlushCountsChangesMadeBetweenFramesAsTheLastFrames) {
  World world(binwright::testing::QuietWorld());  // memory: stored at once
  Console console(world);
  EXPECT_EQ(console.Execute("flush"), R"({"committedFrame":0,"syncedFrame":0})");
  console.Execute("frames 4");
  // Made after frame 4 and before any fifth, so flush has to commit it and count it under frame 4.
  world.prefs().SetInt("coins", 5);
  EXPECT_EQ(console.Execute("flush"), R"({"committedFrame":4,"syncedFrame":4})");
}

}  // namespace
}  // namespace engine
