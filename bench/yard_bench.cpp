// What a frame of the headless yard costs as a game grows old and full: idle for an hour, beside
// a pile of 10,000 boxes, run by its workers for an hour, and the start of a game whose save holds
// them.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/seeded_yard.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The shipped yard past its tutorial on a save in memory, with `paperBoxes` saved on the Paper place.
std::unique_ptr<app::Session> StartYard(int paperBoxes) {
  return app::StartSeededYard("bench", [paperBoxes](engine::PreferenceStore& prefs) {
    app::SeedFinishedTutorial(prefs);
    if (paperBoxes > 0) prefs.SetInt(game::SavedKeys::WarehousePlaceValue.Of(0), paperBoxes);
  });
}

void RunSeconds(engine::World& world, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) world.Frame(kFrame);
}

/// A frame of the idle yard after `state.range(0)` seconds of standing still.
void BM_IdleYardFrameAfter(benchmark::State& state) {
  std::unique_ptr<app::Session> yard = StartYard(0);
  RunSeconds(yard->world(), static_cast<double>(state.range(0)));
  for (auto _ : state) yard->world().Frame(kFrame);
}
BENCHMARK(BM_IdleYardFrameAfter)->Arg(100)->Arg(3600)->Unit(benchmark::kMicrosecond);

/// A frame with `state.range(0)` boxes on the Paper place and the player beside the pile.
void BM_YardFrameBesideAPileOf(benchmark::State& state) {
  std::unique_ptr<app::Session> yard = StartYard(static_cast<int>(state.range(0)));
  std::ostringstream answers;
  yard->Answer("teleport 0.2 -2", answers);
  RunSeconds(yard->world(), 10.0);  // the restored boxes land
  for (auto _ : state) yard->world().Frame(kFrame);
}
BENCHMARK(BM_YardFrameBesideAPileOf)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// A frame of a yard run by its five workers (machines 0 to 2, sorting modules 1 and 2), after
/// `state.range(0)` seconds; with `state.range(1)` the player stands where the first bay's coin
/// bundles land and picks them, else they pile up there.
void BM_WorkingYardFrameAfter(benchmark::State& state) {
  std::unique_ptr<app::Session> yard = app::StartSeededYard("bench", app::SeedWorkingYard);
  std::ostringstream answers;
  if (state.range(1) != 0) yard->Answer("teleport -2.9 -21.4", answers);
  RunSeconds(yard->world(), static_cast<double>(state.range(0)));
  for (auto _ : state) yard->world().Frame(kFrame);
}
BENCHMARK(BM_WorkingYardFrameAfter)
    ->Args({120, 1})
    ->Args({3600, 1})
    ->Args({3600, 0})
    ->Unit(benchmark::kMicrosecond);

/// Loading the yard from a save with `state.range(0)` boxes on a place, to its first frame.
void BM_StartWithSavedBoxes(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<app::Session> yard = StartYard(static_cast<int>(state.range(0)));
    yard->world().Frame(kFrame);
    state.PauseTiming();
    yard.reset();  // tearing down is not starting
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartWithSavedBoxes)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
