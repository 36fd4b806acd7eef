// How fast the headless game runs while the bot plays a first game for four simulated hours,
// from a fresh save, and the most memory the process held.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <ostream>
#include <streambuf>

#include "app/application_identity.h"
#include "app/bot_run.h"
#include "app/session.h"

namespace {

constexpr float kSimulatedSeconds = 4.0f * 60.0f * 60.0f;

/// Takes the milestones and throws them away: writing them is not what is measured.
class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_BotFirstGame(benchmark::State& state) {
  app::RunOptions options;
  options.headless = true;
  options.memory = true;
  options.bot = true;
  options.seed = 1;
  options.seconds = kSimulatedSeconds;
  const engine::Log::Sink quiet = [](engine::Log::Level, std::string_view) {};
  Discard discard;
  std::ostream milestones(&discard);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<app::Session> session =
        app::Session::Start(options, "bench", app::MakeApplication(), quiet, app::LoadGame);
    if (!session) {
      state.SkipWithError("the game did not load");
      return;
    }
    app::BotRun run(*session, options, milestones);
    session->SetFrameRunner([&session, &run] {
      run.bot().Frame(engine::Console::kFrameSeconds);  // as the headless runner plays it
      return session->RunWorldFrame();
    });
    state.ResumeTiming();
    run.Play(kSimulatedSeconds);
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(kSimulatedSeconds) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_BotFirstGame)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
