// The shipped yard with every worker hired: the chain keeps going without the player.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/session.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"

namespace app {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kWorkers = 5;

std::unique_ptr<Session> StartHiredYard() {
  RunOptions options;
  options.memory = true;
  const engine::Log::Sink quiet = [](engine::Log::Level, std::string_view) {};
  return Session::Start(options, "workers", std::make_unique<engine::HeadlessApplication>(), quiet,
                        [](engine::World& world, engine::Console& console) {
                          for (int id = 0; id < kWorkers; ++id) {
                            world.prefs().SetInt(game::SavedKeys::WorkerIsActive.Of(id), 1);
                          }
                          return LoadGame(world, console);
                        });
}

std::string Ask(Session& session, const std::string& line) {
  std::ostringstream answer;
  session.Answer(line, answer);
  return answer.str();
}

TEST(WorkersYard, HiredWorkersKeepTheFirstMachineAndTheLoadingStackSupplied) {
  std::unique_ptr<Session> yard = StartHiredYard();
  ASSERT_TRUE(yard);
  ASSERT_EQ(Ask(*yard, "call Yard/Production MachinesManager Buy 0"), "ok\n");

  // The garbage, material and product workers: each must move in every half minute.
  constexpr int kCycling[] = {0, 1, 2};
  nlohmann::json last = nlohmann::json::parse(Ask(*yard, "state"));
  for (const int id : kCycling) ASSERT_TRUE(last["workers"][id]["active"]) << "worker " << id;
  int fedMachine = 0;
  int mostOnTheLoadingStack = 0;
  for (int halfMinute = 0; halfMinute < 8; ++halfMinute) {
    double travelled[kWorkers] = {};
    for (int second = 0; second < 30; ++second) {
      for (int frame = 0; frame < kFramesPerSecond; ++frame) {
        yard->world().Frame(1.0f / kFramesPerSecond);
      }
      const nlohmann::json state = nlohmann::json::parse(Ask(*yard, "state"));
      for (const int id : kCycling) {
        const nlohmann::json& now = state["workers"][id];
        const nlohmann::json& before = last["workers"][id];
        travelled[id] += std::hypot(now["x"].get<double>() - before["x"].get<double>(),
                                    now["z"].get<double>() - before["z"].get<double>());
      }
      const nlohmann::json& machine = state["machines"][0];
      fedMachine += machine["pile"].get<int>() + machine["conveyor"].get<int>();
      mostOnTheLoadingStack =
          std::max(mostOnTheLoadingStack, state["loadingStack"].value("100", 0));
      last = state;
    }
    for (const int id : kCycling) {
      EXPECT_GT(travelled[id], 5.0) << "worker " << id << " stuck in half minute " << halfMinute;
    }
  }
  EXPECT_GT(fedMachine, 0) << "no box reached machine 0";
  EXPECT_GT(mostOnTheLoadingStack, 2) << "more products than the two a new game starts with";
}

}  // namespace
}  // namespace app
