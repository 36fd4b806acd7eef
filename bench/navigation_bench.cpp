// The cost of a walker's path query across the whole yard, around machines and walls.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/navigation/navigation_grid.h"
#include "engine/physics/collider.h"

namespace {

// Times a path query between opposite corners of an obstacle-filled yard, and a full rebuild of
// the grid it searches. Both benchmarks build the same `FactoryYard`, whose boxes are colliders in
// a world with a silent log, before timing starts. Their argument is the cell size in hundredths
// of a unit, so 50 means 0.5.
engine::WorldOptions Quiet() {
  engine::WorldOptions options;
  options.logSink = [](engine::Log::Level, std::string_view) {};
  return options;
}

/// A 60 by 60 yard: a row of machines, a wall with two gaps, and scattered crates.
struct FactoryYard {
  engine::World world{Quiet()};

  explicit FactoryYard(float cellSize) {
    engine::NavigationSettings settings;
    settings.cellSize = cellSize;
    settings.min = {-30, -30};
    settings.max = {30, 30};
    world.navigation().SetSettings(settings);
    // Nine machines centred from x = -24 to 24, each 3 wide, leave gaps of 3 between them.
    for (int i = 0; i < 9; ++i) Box({-24.0f + 6.0f * static_cast<float>(i), 1, -12}, {3, 2, 4});
    // A wall across the yard, open between x = -6 and 6 and beyond x = 16.
    Box({-18, 1, 0}, {24, 2, 0.5f});
    Box({11, 1, 0}, {10, 2, 0.5f});
    // Crates run from x = -27 to 27.6, their z cycling through 14, 16.5, 19, 21.5 and 24.
    for (int i = 0; i < 40; ++i) {
      Box({-27.0f + 1.4f * static_cast<float>(i), 0.5f, 14.0f + static_cast<float>(i % 5) * 2.5f},
          {0.8f, 1, 0.8f});
    }
    // Comes after the last box so that the grid takes in every obstacle.
    world.navigation().Rebuild();
  }
  void Box(glm::vec3 center, glm::vec3 size) {
    engine::GameObject& object = world.scene().CreateObject("Obstacle");
    object.transform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
  }
};

void BM_PathAcrossTheYard(benchmark::State& state) {
  FactoryYard yard(static_cast<float>(state.range(0)) / 100.0f);
  std::size_t corners = 0;
  for (auto _ : state) {
    // The straight line between these corners crosses the machine row and the wall, so the route
    // has to bend.
    const engine::NavPath path = yard.world.navigation().FindPath({-28, 0, -28}, {28, 0, 28});
    corners += path.corners.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["cell_cm"] = static_cast<double>(state.range(0));
  state.counters["corners"] =
      benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathAcrossTheYard)
    ->Arg(50)
    ->Arg(25)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_GridRebuild(benchmark::State& state) {
  FactoryYard yard(static_cast<float>(state.range(0)) / 100.0f);
  for (auto _ : state) yard.world.navigation().Rebuild();
  state.counters["cell_cm"] = static_cast<double>(state.range(0));
}
// Halving the cell size quadruples the grid: 60 / 0.5 gives 120 cells a side, 14,400 in all, and
// 60 / 0.25 gives 240 a side, 57,600.
BENCHMARK(BM_GridRebuild)->Arg(50)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
