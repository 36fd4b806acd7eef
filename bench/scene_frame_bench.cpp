// The CPU side of drawing a frame, without a graphics context: gathering the scene's renderers
// into instanced batches, and laying out the UI.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/rotation.h"
#include "render/scene/camera_view.h"
#include "render/scene/scene_frame.h"

namespace {

/// `count` boxes with shadows on a square under a camera that sees them all.
void AddBoxes(engine::World& world, int count) {
  engine::GameObject& camera = world.scene().CreateObject("Camera");
  camera.transform().SetPosition({0.0f, 20.0f, 0.0f});
  camera.transform().SetRotation(engine::Euler({90.0f, 0.0f, 0.0f}));
  camera.AddComponent<engine::Camera>();
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& box = world.scene().CreateObject("Box");
    box.transform().SetPosition({(i % side) * 0.1f - 3.0f, 0.0f, (i / side) * 0.1f - 3.0f});
    box.transform().SetLocalScale(glm::vec3(0.08f));
    box.AddComponent<engine::MeshFilter>();
    box.AddComponent<engine::MeshRenderer>().shadow = true;
  }
}

void BM_GatherBoxes(benchmark::State& state) {
  engine::World world;
  AddBoxes(world, static_cast<int>(state.range(0)));
  const render::CameraView view = render::ViewThroughCamera(world.scene(), {540.0f, 960.0f});
  render::SceneFrame frame;
  for (auto _ : state) {
    frame.Build(world.scene(), view, nullptr);
    benchmark::DoNotOptimize(frame.batches().data());
  }
  state.counters["batches"] = static_cast<double>(frame.batches().size());
  state.counters["per_box_ns"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GatherBoxes)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
