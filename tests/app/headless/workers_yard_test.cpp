// The shipped yard with every worker hired: the chain keeps going without the player.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/seeded_yard.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"

namespace app {
namespace {

constexpr int kFramesPerSecond = 60;
// Sizes both the hired ids, 0 to 4, and the distances kept for each worker.
constexpr int kWorkers = 5;

/// Every worker hired, on a save that holds nothing else.
std::unique_ptr<Session> StartHiredYard() {
  return StartSeededYard("workers", [](engine::PreferenceStore& prefs) {
    SeedFinishedTutorial(prefs);
    // Each worker has its own key, made from its id, and a stored 1 counts as hired.
    for (int id = 0; id < kWorkers; ++id) prefs.SetInt(game::SavedKeys::WorkerIsActive.Of(id), 1);
  });
}

// Steps are fixed at a sixtieth of a second, so 30 seconds are 1800 frames however fast the
// computer runs them.
void RunSeconds(Session& session, int seconds) {
  for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
    session.world().Frame(1.0f / kFramesPerSecond);
  }
}

std::string Ask(Session& session, const std::string& line) {
  std::ostringstream answer;
  session.Answer(line, answer);
  return answer.str();
}

TEST(WorkersYard, HiredWorkersKeepTheFirstMachineAndTheLoadingStackSupplied) {
  std::unique_ptr<Session> yard = StartHiredYard();
  ASSERT_TRUE(yard);
  // The first machine is bought through its manager, without a pad or payment, so that the workers
  // have something to supply.
  ASSERT_EQ(Ask(*yard, "call Yard/Production MachinesManager Buy 0"), "ok\n");

  // The garbage, material and product workers: each must move in every half minute.
  constexpr int kCycling[] = {0, 1, 2};
  // Kept outside the loops, so the distance between the last second of one half minute and the
  // first of the next is counted too.
  nlohmann::json last = nlohmann::json::parse(Ask(*yard, "state"));
  for (const int id : kCycling) ASSERT_TRUE(last["workers"][id]["active"]) << "worker " << id;
  int fedMachine = 0;
  int mostOnTheLoadingStack = 0;
  // Eight half minutes make four simulated minutes.
  for (int halfMinute = 0; halfMinute < 8; ++halfMinute) {
    // Starts from zero every half minute, so a worker that gets stuck late cannot pass on the
    // distance it covered early.
    double travelled[kWorkers] = {};
    for (int second = 0; second < 30; ++second) {
      RunSeconds(*yard, 1);
      const nlohmann::json state = nlohmann::json::parse(Ask(*yard, "state"));
      for (const int id : kCycling) {
        const nlohmann::json& now = state["workers"][id];
        const nlohmann::json& before = last["workers"][id];
        // Adds up straight lines between positions one second apart on the ground plane. A curved
        // path therefore counts as somewhat shorter than it was.
        travelled[id] += std::hypot(now["x"].get<double>() - before["x"].get<double>(),
                                    now["z"].get<double>() - before["z"].get<double>());
      }
      const nlohmann::json& machine = state["machines"][0];
      // A sum of samples, not a number of boxes: one box seen for three seconds adds 3. It only
      // tells whether anything arrived.
      fedMachine += machine["pile"].get<int>() + machine["conveyor"].get<int>();
      // Products leave the stack again, so the highest sample counts. A missing key "100" reads as
      // 0.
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

TEST(WorkersYard, TenMinutesWithoutInputFillOrdersFromGarbageToMoney) {
  std::unique_ptr<Session> yard = StartSeededYard("workers", SeedWorkingYard);
  ASSERT_TRUE(yard);
  // The player stands where the first bay drops its coin bundles, and does nothing else.
  ASSERT_EQ(Ask(*yard, "teleport -2.9 -21.4"), "ok\n");
  const nlohmann::json before = nlohmann::json::parse(Ask(*yard, "state"));
  // The test relies on the seed having built these, since the third material needs its module and
  // its machine.
  ASSERT_EQ(before["machines"][2]["built"], true);
  ASSERT_EQ(before["modules"][2]["built"], true);

  // Materials 0 to 2 are open, so boxes of each reach their place and products theirs.
  std::set<std::string> placesFilled;
  // Sixty samples, ten seconds apart. A place may be empty at one sample and full at another, so
  // each one found filled is remembered in the set.
  for (int second = 0; second < 600; second += 10) {
    RunSeconds(*yard, 10);
    const nlohmann::json state = nlohmann::json::parse(Ask(*yard, "state"));
    for (const auto& [place, boxes] : state["places"].items()) {
      if (boxes.get<int>() > 0) placesFilled.insert(place);
    }
  }
  const nlohmann::json after = nlohmann::json::parse(Ask(*yard, "state"));
  for (const char* place : {"0", "1", "2", "100", "200", "300"}) {
    EXPECT_TRUE(placesFilled.contains(place)) << "place " << place << " never held a box";
  }
  EXPECT_GT(after["orderCounter"].get<int>(), before["orderCounter"].get<int>());
  // Orders, lifetime and money are compared with the values before the run, so what the seed
  // stored does not matter. The last two must grow by more than 100.
  EXPECT_GT(after["lifetime"].get<double>(), before["lifetime"].get<double>() + 100.0);
  EXPECT_GT(after["money"].get<double>(), before["money"].get<double>() + 100.0);
}

}  // namespace
}  // namespace app
