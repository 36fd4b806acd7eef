// How fast the headless game runs while the bot plays a first game for four simulated hours,
// from a fresh save, start-up included, and the most memory the process held.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "app/headless/headless_runner.h"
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
    std::istringstream noCommands;
    if (app::RunHeadless(options, noCommands, milestones, quiet, app::LoadGame) != 0) {
      state.SkipWithError("the headless run failed");
      return;
    }
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(kSimulatedSeconds) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_BotFirstGame)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
