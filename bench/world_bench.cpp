// The cost of the frame loop itself: a world of objects whose components do almost nothing.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

/// Trivial work in both per-frame hooks, so the loop's own cost shows.
class Spinner : public engine::Component {
 public:
  void FixedUpdate() override { ++ticks_; }
  void Update() override { ++ticks_; }

 private:
  int ticks_ = 0;
};

void BM_FrameOfObjects(benchmark::State& state) {
  engine::World world;
  const auto count = static_cast<int>(state.range(0));
  world.scene().Load([&](engine::Scene& scene) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& object = scene.CreateObject("Object");
      object.AddComponent<Spinner>();
      object.AddComponent<Spinner>();
    }
  });
  world.Frame(1.0f / 60.0f);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["objects"] = count;
  state.counters["components"] = 2.0 * count;
}
BENCHMARK(BM_FrameOfObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
