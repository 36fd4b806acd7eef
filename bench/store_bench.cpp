// What saving costs a frame: three keys written and committed through the store and its SQLite
// backend, beside the same three writes as SQLite autocommits with its default settings.
//
// Files go to a fresh folder under the system temp folder, or under BINWRIGHT_BENCH_DIR to
// measure another disk. Counters: median_us and p99_us per frame; on the autocommit run,
// store_speedup is its median over the store's median from the same run.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "platform/native/sqlite_preference_backend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kKeys[] = {"money", "playTime", "machine.3.level"};

class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    const char* root = std::getenv("BINWRIGHT_BENCH_DIR");
    path_ = (root ? fs::path(root) : fs::temp_directory_path()) /
            ("binwright-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

double Microseconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::micro>(end - start).count();
}

/// Sets median_us and p99_us; returns the median.
double ReportPercentiles(benchmark::State& state, std::vector<double>& samples) {
  if (samples.empty()) return 0.0;
  const auto at = [&](double fraction) {
    auto nth = samples.begin() + static_cast<std::ptrdiff_t>(fraction * (samples.size() - 1));
    std::nth_element(samples.begin(), nth, samples.end());
    return *nth;
  };
  const double median = at(0.5);
  state.counters["median_us"] = median;
  state.counters["p99_us"] = at(0.99);
  return median;
}

double storeMedianUs = 0.0;  // from the store run, for the autocommit run's ratio

void StoreFrame(benchmark::State& state) {
  ScratchDir dir;
  engine::Log log;
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations));
  {
    engine::PreferenceStore store(
        std::make_unique<platform::SqlitePreferenceBackend>(dir.path() / "save.db"), log);
    std::int32_t frame = 0;
    for (auto _ : state) {
      ++frame;
      const Clock::time_point start = Clock::now();
      store.SetInt(kKeys[0], frame);
      store.SetFloat(kKeys[1], static_cast<float>(frame));
      store.SetInt(kKeys[2], -frame);
      store.Commit();
      samples.push_back(Microseconds(start, Clock::now()));
    }
  }  // quitting flushes: outside the measured frames
  storeMedianUs = ReportPercentiles(state, samples);
}
BENCHMARK(StoreFrame)->UseRealTime();

void DefaultSqliteAutocommits(benchmark::State& state) {
  ScratchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open((dir.path() / "plain.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert,
                     nullptr);
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations));
  std::int64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    const Clock::time_point start = Clock::now();
    for (const char* key : kKeys) {
      sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 2, frame);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_reset(insert);
    }
    samples.push_back(Microseconds(start, Clock::now()));
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  const double median = ReportPercentiles(state, samples);
  if (storeMedianUs > 0.0) state.counters["store_speedup"] = median / storeMedianUs;
}
BENCHMARK(DefaultSqliteAutocommits)->UseRealTime();

}  // namespace
