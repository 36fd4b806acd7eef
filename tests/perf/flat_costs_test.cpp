// Costs that must stay flat however long a game runs and however many boxes it holds. They
// count the engine's work per frame instead of timing it, so a busy machine cannot fool them.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/seeded_yard.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"

namespace app {
namespace {

/// How much more a frame may cost in the larger case.
constexpr double kBudget = 1.25;
constexpr int kFramesPerSecond = 60;
constexpr const char* kCounters[] = {"componentsVisited", "collidersVisited", "controllerSubSteps"};

/// The shipped yard past its tutorial on a save in memory, with `paperBoxes` saved on the Paper place.
std::unique_ptr<Session> StartYard(int paperBoxes) {
  return StartSeededYard("perf", [paperBoxes](engine::PreferenceStore& prefs) {
    SeedFinishedTutorial(prefs);
    if (paperBoxes > 0) prefs.SetInt(game::SavedKeys::WarehousePlaceValue.Of(0), paperBoxes);
  });
}

std::string Ask(Session& session, const std::string& line) {
  std::ostringstream answer;
  session.Answer(line, answer);
  return answer.str();
}

void RunFrames(Session& session, int frames) {
  for (int i = 0; i < frames; ++i) session.world().Frame(1.0f / kFramesPerSecond);
}

/// The work of each counter per frame over the next `frames` frames.
nlohmann::json WorkPerFrame(Session& session, int frames) {
  const auto before = nlohmann::json::parse(Ask(session, "work"));
  RunFrames(session, frames);
  const auto after = nlohmann::json::parse(Ask(session, "work"));
  nlohmann::json perFrame;
  for (const char* counter : kCounters) {
    perFrame[counter] = (after[counter].get<double>() - before[counter].get<double>()) / frames;
  }
  return perFrame;
}

void ExpectFlat(const nlohmann::json& small, const nlohmann::json& large) {
  for (const char* counter : kCounters) {
    const double a = small[counter].get<double>();
    const double b = large[counter].get<double>();
    EXPECT_LE(b, a * kBudget) << counter << " per frame: " << a << " grew to " << b;
  }
}

TEST(FlatCosts, AnIdleYardCostsTheSameAfterAnHourAsInItsFirstMinute) {
  std::unique_ptr<Session> yard = StartYard(0);
  ASSERT_TRUE(yard);
  const nlohmann::json firstMinute = WorkPerFrame(*yard, 60 * kFramesPerSecond);
  RunFrames(*yard, 3540 * kFramesPerSecond);
  const nlohmann::json afterAnHour = WorkPerFrame(*yard, 60 * kFramesPerSecond);
  ExpectFlat(firstMinute, afterAnHour);
}

TEST(FlatCosts, TenThousandBoxesOnAPlaceCostWhatAHundredDo) {
  // The player stands beside the pile, sharing its column of the floor: the boxes it could
  // touch are the same few in both piles.
  nlohmann::json work[2];
  const int boxes[2] = {100, 10000};
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<Session> yard = StartYard(boxes[i]);
    ASSERT_TRUE(yard);
    ASSERT_EQ(Ask(*yard, "teleport 0.2 -2"), "ok\n");
    RunFrames(*yard, 10 * kFramesPerSecond);  // the restored boxes land
    work[i] = WorkPerFrame(*yard, 10 * kFramesPerSecond);
  }
  ExpectFlat(work[0], work[1]);
}

TEST(FlatCosts, AYardRunByItsWorkersCostsTheSameAfterAnHourAsAfterItsFirstMinutes) {
  // Products pile up on the loading stack where no order takes them, garbage waits in the
  // recycle machine and nobody picks the coins: none of it may cost a frame more as the hour
  // goes by.
  std::unique_ptr<Session> yard = StartSeededYard("perf", SeedWorkingYard);
  ASSERT_TRUE(yard);
  RunFrames(*yard, 120 * kFramesPerSecond);  // every worker has been round its cycle
  // Five minutes each, so that both span whole rounds of the workers and the truck.
  const nlohmann::json early = WorkPerFrame(*yard, 300 * kFramesPerSecond);
  RunFrames(*yard, 2880 * kFramesPerSecond);
  const nlohmann::json afterAnHour = WorkPerFrame(*yard, 300 * kFramesPerSecond);
  ExpectFlat(early, afterAnHour);
}

}  // namespace
}  // namespace app
