// Loading a scene file of many plain objects, as roots and as the children of one root: the cost
// of a load should grow with its objects, not with their square.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace {

/// `count` objects named by number, as roots or under one root named "Root".
std::string PlainObjects(int count, bool asChildren) {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += (i ? ",{\"name\":\"" : "{\"name\":\"") + std::to_string(i) + "\"}";
  if (!asChildren) return "{\"objects\":[" + list + "]}";
  return "{\"objects\":[{\"name\":\"Root\",\"children\":[" + list + "]}]}";
}

void LoadPlain(benchmark::State& state, bool asChildren) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = PlainObjects(count, asChildren);
  for (auto _ : state) {
    engine::World world;
    std::string error;
    if (!engine::LoadScene(world, "plain.json", text, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(world.scene().objectCount());
  }
  state.SetComplexityN(count);
}

void BM_LoadPlainRoots(benchmark::State& state) { LoadPlain(state, false); }
void BM_LoadPlainChildren(benchmark::State& state) { LoadPlain(state, true); }

// Up to the load's bound of 50000 objects.
BENCHMARK(BM_LoadPlainRoots)
    ->RangeMultiplier(4)
    ->Range(1000, 48000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlainChildren)
    ->RangeMultiplier(4)
    ->Range(1000, 48000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
