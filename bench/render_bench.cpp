// What a frame of the yard costs with drawing: the world's update and the renderer's work until
// the GPU has finished, offscreen at phone sizes, under whatever OpenGL ES driver is present
// (Mesa's software renderer in CI). Needs a display; ./run bench provides a virtual one. The
// render_ms counter is the drawing alone; the frame budget is 16 ms. CI's driver is measured
// with LP_NUM_THREADS=2 pinned to two cores (taskset -c 0,1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "app/application_identity.h"
#include "app/front_end/front_end.h"
#include "app/headless/headless_runner.h"
#include "app/session.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "platform/desktop/desktop_window.h"

namespace {

/// Frames run before measuring the yard, so that the splash screen has gone.
constexpr int kWarmUpFrames = 260;

/// The shipped yard, drawn offscreen at `width` x `height` after `warmUpFrames`, from the save
/// at `save` (a new game when none).
struct DrawnYard {
  DrawnYard(int width, int height, const render::RenderScale& scale = {},
            int warmUpFrames = kWarmUpFrames, const std::filesystem::path& save = {}) {
    const engine::Log::Sink quiet = [](engine::Log::Level, std::string_view) {};
    engine::Log log;
    log.SetSink(quiet);
    platform::WindowOptions windowOptions;
    windowOptions.visible = false;
    std::string error;
    window = platform::DesktopWindow::Open(windowOptions, log, error);
    if (!window) return;
    app::RunOptions options;
    options.memory = save.empty();
    if (!save.empty()) options.save = save;
    session = app::Session::Start(options, "bench", {app::MakeApplication(), nullptr}, quiet,
                                  app::LoadGame);
    if (!session) return;
    app::FrontEndOptions frontEndOptions;
    frontEndOptions.offscreen = glm::ivec2(width, height);
    frontEndOptions.silent = true;
    frontEndOptions.renderScale = scale;
    frontEnd = app::FrontEnd::Create(*window, session->world(), frontEndOptions, error);
    for (int i = 0; frontEnd && i < warmUpFrames; ++i) session->world().Frame(1.0f / 60.0f);
  }
  explicit operator bool() const { return frontEnd != nullptr; }

  /// `count` small boxes, with shadows, in a square around the player.
  void AddBoxes(int count) {
    engine::Scene& scene = session->world().scene();
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    const float spacing = 6.0f / side;
    for (int i = 0; i < count; ++i) {
      engine::GameObject& box = scene.CreateObject("Box");
      box.transform().SetPosition({(i % side) * spacing - 3.0f, 0.1f, (i / side) * spacing - 3.0f});
      box.transform().SetLocalScale(glm::vec3(spacing * 0.6f));
      box.AddComponent<engine::MeshFilter>().SetPrimitive(engine::Primitive::kBox);
      auto& renderer = box.AddComponent<engine::MeshRenderer>();
      renderer.material.color = {0.9f, 0.6f - 0.3f * (i % 2), 0.2f, 1.0f};
      renderer.shadow = true;
    }
  }

  std::unique_ptr<platform::DesktopWindow> window;
  std::unique_ptr<app::Session> session;
  std::unique_ptr<app::FrontEnd> frontEnd;
};

/// Seconds of CPU time the process has used, on all its threads: the software renderer's too.
double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Runs frames of `seconds` each and reports the means of each part per frame. cpu_ms is the
/// whole frame's CPU time over every thread, which other work on a busy machine inflates far less
/// than the wall-clock times.
void MeasureFrames(benchmark::State& state, DrawnYard& yard, float seconds = 1.0f / 60.0f) {
  double update = 0.0;
  double render = 0.0;
  const double cpuStart = ProcessSeconds();
  for (auto _ : state) {
    yard.frontEnd->Frame(seconds);
    update += yard.frontEnd->updateSeconds();
    render += yard.frontEnd->renderSeconds();
  }
  const double cpu = ProcessSeconds() - cpuStart;
  const double frames = static_cast<double>(state.iterations());
  state.counters["update_ms"] = 1e3 * update / frames;
  state.counters["render_ms"] = 1e3 * render / frames;
  state.counters["cpu_ms"] = 1e3 * cpu / frames;
  state.counters["draw_calls"] = yard.frontEnd->lastStats().drawCalls;
  state.counters["instances"] = static_cast<double>(yard.frontEnd->lastStats().meshInstances);
}

/// The yard at the default render scale.
void BM_YardFrame(benchmark::State& state) {
  DrawnYard yard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!yard) {
    state.SkipWithError("no OpenGL ES 3 context here");
    return;
  }
  MeasureFrames(state, yard);
}
BENCHMARK(BM_YardFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

/// The same at a fixed render scale, in percent, to compare: 100 is the screen's resolution.
void BM_YardFrameAtScale(benchmark::State& state) {
  DrawnYard yard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 render::RenderScale{static_cast<float>(state.range(2)) / 100.0f});
  if (!yard) {
    state.SkipWithError("no OpenGL ES 3 context here");
    return;
  }
  MeasureFrames(state, yard);
}
BENCHMARK(BM_YardFrameAtScale)
    ->ArgNames({"width", "height", "percent"})
    ->Args({540, 960, 100})
    ->Args({1080, 1920, 100})
    ->Args({1080, 1920, 75})
    ->Args({1080, 1920, 50})
    ->Unit(benchmark::kMillisecond);

/// A save of the bot's four-hour first game, with the machines, workers and vehicles it bought
/// and their stacks full; made once per process in a folder of its own, removed at exit.
class FullYardSave {
 public:
  FullYardSave()
      : folder_(std::filesystem::temp_directory_path() /
                ("binwright-render-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    app::RunOptions options;
    options.headless = true;
    options.bot = true;
    options.seed = 1;
    options.seconds = 4.0f * 60.0f * 60.0f;
    options.save = folder_ / "full.db";
    const engine::Log::Sink quiet = [](engine::Log::Level, std::string_view) {};
    std::istringstream noCommands;
    std::ostringstream milestones;
    if (app::RunHeadless(options, noCommands, milestones, quiet, app::LoadGame) == 0) {
      path_ = *options.save;
    }
  }
  ~FullYardSave() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FullYardSave(const FullYardSave&) = delete;
  FullYardSave& operator=(const FullYardSave&) = delete;

  /// Empty when the game could not be played.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

/// The yard the bot has built out over a first game, at the default render scale: what a
/// player who has played for hours draws each frame.
void BM_FullYardFrame(benchmark::State& state) {
  static const FullYardSave full;
  const std::filesystem::path& save = full.path();
  if (save.empty()) {
    state.SkipWithError("the bot's first game could not be played");
    return;
  }
  DrawnYard yard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {},
                 kWarmUpFrames, save);
  if (!yard) {
    state.SkipWithError("no OpenGL ES 3 context here");
    return;
  }
  MeasureFrames(state, yard);
}
BENCHMARK(BM_FullYardFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

/// The splash screen over the yard as it loads; frames of no time keep it up however many run.
void BM_SplashFrame(benchmark::State& state) {
  DrawnYard yard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {},
                 /*warmUpFrames=*/1);
  if (!yard) {
    state.SkipWithError("no OpenGL ES 3 context here");
    return;
  }
  MeasureFrames(state, yard, 0.0f);
}
BENCHMARK(BM_SplashFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_YardFrameWithBoxes(benchmark::State& state) {
  DrawnYard yard(540, 960);
  if (!yard) {
    state.SkipWithError("no OpenGL ES 3 context here");
    return;
  }
  yard.AddBoxes(static_cast<int>(state.range(0)));
  MeasureFrames(state, yard);
  state.counters["boxes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_YardFrameWithBoxes)->Arg(10)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
