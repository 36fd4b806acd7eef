// The cost of one physics step in a yard of resting boxes with a few carriers walking about:
// it should grow with the carriers, not with the boxes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace {

engine::WorldOptions Quiet() {
  engine::WorldOptions options;
  options.logSink = [](engine::Log::Level, std::string_view) {};
  return options;
}

/// `resting` boxes and `moving` carriers walking circles among them. Most boxes are triggers on
/// a layer that does not meet itself; every tenth is a solid machine part.
///
/// Packed: boxes 0.85 apart in a square around the centre, so the carriers, who walk in the
/// middle 16 by 16 units, meet the same boxes whatever their number: more boxes only reach
/// further out. Spread: the same boxes over the whole 60 by 60 yard, so more boxes are also
/// more of them under the carriers' feet.
struct BusyYard {
  engine::World world{Quiet()};
  std::vector<engine::Transform*> carriers;
  int tick = 0;

  BusyYard(int resting, int moving, bool spread) {
    engine::PhysicsWorld& physics = world.physics();
    physics.SetLayerNames({"Default", "Items", "Carriers"});
    physics.SetLayersMeet("Items", "Items", false);
    engine::Scene& scene = world.scene();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(resting))));
    const float spacing = spread ? 60.0f / static_cast<float>(side) : 0.85f;
    const float start = -0.5f * spacing * static_cast<float>(side - 1);
    for (int i = 0; i < resting; ++i) {
      engine::GameObject& box = scene.CreateObject("Box");
      const int column = i % side;
      const int row = i / side;
      box.transform().SetPosition({start + spacing * static_cast<float>(column), 0.25f,
                                   start + spacing * static_cast<float>(row)});
      if (i % 10 == 0) {
        box.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
      } else {
        box.SetLayer(1);
        auto& sphere = box.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.25f);
        sphere.SetTrigger(true);
      }
    }
    for (int i = 0; i < moving; ++i) {
      engine::GameObject& carrier = scene.CreateObject("Carrier");
      carrier.SetLayer(2);
      auto& capsule = carrier.AddComponent<engine::CapsuleCollider>();
      capsule.SetCenter({0, 1, 0});
      capsule.SetTrigger(true);
      carriers.push_back(&carrier.transform());
    }
    Walk();
    physics.Step();
  }

  /// Every carrier takes one step of 0.08 (4 units a second) along its own circle.
  void Walk() {
    ++tick;
    for (std::size_t i = 0; i < carriers.size(); ++i) {
      const std::size_t column = i % 8;
      const std::size_t row = i / 8;
      const float cx = -6.0f + 12.0f * static_cast<float>(column) / 7.0f;
      const float cz = -6.0f + 12.0f * static_cast<float>(row) / 4.0f;
      const float angle = 0.04f * static_cast<float>(tick) + static_cast<float>(i);
      carriers[i]->SetPosition({cx + 2.0f * std::cos(angle), 0, cz + 2.0f * std::sin(angle)});
    }
  }
};

void RunSteps(benchmark::State& state, bool spread) {
  BusyYard yard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), spread);
  std::size_t pairs = 0;
  for (auto _ : state) {
    yard.Walk();
    yard.world.physics().Step();
    pairs += yard.world.physics().pairCount();
  }
  state.counters["resting"] = static_cast<double>(state.range(0));
  state.counters["moving"] = static_cast<double>(state.range(1));
  state.counters["pairs"] =
      benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStep(benchmark::State& state) { RunSteps(state, false); }
void BM_PhysicsStepSpread(benchmark::State& state) { RunSteps(state, true); }

BENCHMARK(BM_PhysicsStep)
    ->Args({500, 40})
    ->Args({5000, 40})
    ->Args({5000, 0})
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepSpread)
    ->Args({500, 40})
    ->Args({5000, 40})
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
