// Resuming many waiting routines in one frame: the truck, pads and workers all wait on the clock.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

class Ticker : public engine::Component {
 public:
  engine::Routine Tick() {
    for (;;) co_await engine::Wait(0.0f);
  }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  engine::World world;
  engine::GameObject& object = world.scene().CreateObject("Tickers");
  Ticker& ticker = object.AddComponent<Ticker>();
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) ticker.StartRoutine(ticker.Tick());
  world.Frame(1.0f / 60.0f);
  // Every routine is due in every frame: the frame's cost is resuming all of them once.
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["routines"] = count;
  state.counters["per_routine_ns"] =
      benchmark::Counter(static_cast<double>(count) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinishRoutines(benchmark::State& state) {
  engine::World world;
  Ticker& ticker = world.scene().CreateObject("Tickers").AddComponent<Ticker>();
  struct Once : engine::Component {
    engine::Routine Run() { co_await engine::Wait(0.0f); }
  };
  Once& once = ticker.gameObject().AddComponent<Once>();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) once.StartRoutine(once.Run());
    world.Frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StartAndFinishRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
