// Cuts the power under a game that saves every frame, over and over, and checks what each cut
// left: a killed process keeps the operating system's cache, a power cut does not.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "platform/native/sqlite_preference_backend.h"
#include "tests/app/scratch_folder.h"
#include "tests/platform/support/power_cut_vfs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every frame writes its step to all three: a file holding two different steps lost atomicity.
constexpr const char* kKeys[] = {"step.a", "step.b", "step.c"};
constexpr int kDefaultCuts = 1000;
// Writes, truncations and syncs before a cut: enough to land in opening, committing, syncing.
constexpr int kMaxOperationsBeforeCut = 80;
constexpr int kMaxFramesPerBoot = 200;

unsigned FromEnvironment(const char* name, unsigned fallback) {
  const char* value = std::getenv(name);
  return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

TEST(PowerCut, EachCutLeavesOneWholeFrameNoOlderThanTheLastSync) {
  const app::testing::ScratchFolder scratch;
  const fs::path file = scratch.path() / "save.db";
  const unsigned seed = FromEnvironment("BINWRIGHT_POWER_SEED", std::random_device{}());
  const unsigned cuts = FromEnvironment("BINWRIGHT_POWER_CUTS", kDefaultCuts);
  SCOPED_TRACE("seed " + std::to_string(seed) + " (BINWRIGHT_POWER_SEED repeats the run)");
  std::mt19937 random(seed);
  testing::PowerCutVfs disk(seed);

  const auto started = std::chrono::steady_clock::now();
  std::int64_t synced = 0;     // the step a later boot must find at least
  std::int64_t attempted = 0;  // the newest step any frame wrote
  unsigned made = 0;           // cuts that happened
  unsigned boots = 0;
  while (made < cuts) {
    disk.Reboot();
    ++boots;
    engine::Log log;
    log.SetSink([](engine::Log::Level, std::string_view) {});
    log.SetCapture(true);
    {
      auto backend = std::make_unique<SqlitePreferenceBackend>(file);
      // Half the boots sync after every commit, half only when paused.
      backend->SetSyncInterval(random() % 2 ? std::chrono::hours(1)
                                            : SqlitePreferenceBackend::Clock::duration{});
      engine::PreferenceStore store(std::move(backend), log);
      ASSERT_TRUE(log.lines().empty()) << "boot " << boots << ": " << log.lines().front().text;
      const std::int64_t step = store.GetInt(kKeys[0]);
      for (const char* key : kKeys) {
        ASSERT_EQ(store.GetInt(key), step) << "boot " << boots << ": frames mixed in " << key;
      }
      ASSERT_GE(step, synced) << "boot " << boots << ": a synced frame was lost";
      ASSERT_LE(step, attempted) << "boot " << boots;

      disk.CutAfter(std::uniform_int_distribution<int>(1, kMaxOperationsBeforeCut)(random));
      for (int frame = 1; frame <= kMaxFramesPerBoot && !disk.cut(); ++frame) {
        attempted = step + frame;
        for (const char* key : kKeys) store.SetInt(key, static_cast<std::int32_t>(attempted));
        // Each boot writes pages of its own: a boot that lost frames rewriting them byte for
        // byte would join the lost ones up again.
        store.SetInt("boot", static_cast<std::int32_t>(boots));
        store.Commit(frame);
        if (random() % 8 == 0) store.Flush();
        // One transaction a frame, so that a seed repeats a run.
        const engine::PreferenceProgress progress = store.WaitCommitted();
        if (progress.synced > 0) {
          synced = std::max(synced, step + static_cast<std::int64_t>(progress.synced));
        }
      }
    }  // closes on a dead disk, mostly
    if (disk.cut()) ++made;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << made << " power cuts over " << boots << " boots survived in " << seconds
            << " s; the save reached step " << attempted << "\n";
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
        << entry.path();
  }
}

}  // namespace
}  // namespace platform
