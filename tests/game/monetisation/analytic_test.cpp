/*
 * Runs the analytics component alone in a world and compares the exact lines the simulated SDK
 * recorded. A run starts the level whose number was saved; each minute played finishes it, saves
 * the next number and starts that level. The preferences live in memory, so handing one run's
 * entries to a second stands for closing and reopening the game.
 */
#include "game/monetisation/analytic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/ga_events.h"
#include "game/monetisation/simulated_ad_provider.h"
#include "tests/game/monetisation/analytics_reports.h"

namespace game {
namespace {

using ::testing::ElementsAre;

constexpr const char* kStart0 = "RaiseLevelStartEvent('0',true,'','arcade')";
constexpr const char* kEnd0 = "RaiseLevelFinishedEvent('0',win,'','','arcade')";
constexpr const char* kStart1 = "RaiseLevelStartEvent('1',true,'','arcade')";

/// A world holding only the analytics component, started on `saved`.
struct AnalyticsRun {
  // `Options` is static because it is called while `world` is still being constructed.
  explicit AnalyticsRun(engine::PreferenceMap saved = {}) : world(Options(std::move(saved))) {
    // Capture is switched on before the first frame, in which the component reads the saved number
    // and may log that it is out of range.
    world.log().SetCapture(true);
    analytic = &world.scene().CreateObject("Analytics").AddComponent<Analytic>();
    world.Frame(engine::Console::kFrameSeconds);
  }
  static engine::WorldOptions Options(engine::PreferenceMap saved) {
    engine::WorldOptions options;
    options.logSink = [](engine::Log::Level, std::string_view) {};
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
    return options;
  }
  void Play(float seconds) {
    for (float t = 0.0f; t < seconds; t += engine::Console::kFrameSeconds) {
      world.Frame(engine::Console::kFrameSeconds);
    }
  }
  // Reads whichever provider is installed. Each new world installs its own, so after a second run
  // is built the first one's calls can no longer be read here.
  std::vector<std::string> calls() const { return SimulatedAdProvider::Installed()->calls(); }
  int savedIndex() { return world.prefs().GetInt(std::string(SavedKeys::IndexGame.name)); }

  engine::World world;
  Analytic* analytic = nullptr;
};

TEST(Analytic, AFirstRunStartsLevelZeroAndEveryMinuteFinishesOneAndStartsTheNext) {
  AnalyticsRun run;
  EXPECT_THAT(run.calls(), ElementsAre(kStart0)) << "at once";
  // Starting a level writes nothing; the number is first saved when a level is finished.
  EXPECT_FALSE(run.world.prefs().HasKey(std::string(SavedKeys::IndexGame.name)));

  run.Play(59.0f);
  EXPECT_THAT(run.calls(), ElementsAre(kStart0));
  run.Play(1.1f);
  EXPECT_THAT(run.calls(), ElementsAre(kStart0, kEnd0, kStart1));
  EXPECT_EQ(run.analytic->indexGame(), 1);
  EXPECT_EQ(run.savedIndex(), 1) << "saved after the finished level";

  run.Play(60.1f);
  EXPECT_EQ(run.savedIndex(), 2);
  EXPECT_EQ(run.calls().back(), "RaiseLevelStartEvent('2',true,'','arcade')");
}

TEST(Analytic, ALevelLeftOpenStartsAgainAtTheNextRun) {
  AnalyticsRun first({{std::string(SavedKeys::IndexGame.name), 4}});
  EXPECT_EQ(first.calls().back(), "RaiseLevelStartEvent('4',true,'','arcade')");
  first.Play(30.0f);
  // Half a minute finishes no level, so the saved number is still 4. The second run needs a whole
  // minute of its own, as the 30 seconds played are not carried over.
  const engine::PreferenceMap saved = first.world.prefs().entries();

  AnalyticsRun second(saved);
  EXPECT_THAT(second.calls(), ElementsAre("RaiseLevelStartEvent('4',true,'','arcade')"));
  second.Play(60.1f);
  EXPECT_EQ(second.savedIndex(), 5);
}

TEST(Analytic, ALongFrameFinishesNoLevelAtOnce) {
  AnalyticsRun run;
  // Taken at face value, ten frames of 200 seconds would be 2000 seconds, or 33 levels. Each is
  // cut to 0.1 seconds, so the minute played next finishes exactly one.
  for (int i = 0; i < 10; ++i) run.world.Frame(200.0f);
  EXPECT_THAT(run.calls(), ElementsAre(kStart0)) << "frames are clamped; one second has passed";
  run.Play(60.0f);
  EXPECT_THAT(run.calls(), ElementsAre(kStart0, kEnd0, kStart1)) << "one level, not a burst";
}

TEST(Analytic, ADamagedSavedLevelNumberIsLoggedAndKeptInRange) {
  struct Row {
    int saved;
    const char* started;
    int next;
  };
  // A negative number is logged and replaced by 0, so the next is 1. INT_MAX is a valid level and
  // is not logged, but adding one to it would overflow, so the number stays where it is.
  for (const Row row :
       {Row{-3, "RaiseLevelStartEvent('0',true,'','arcade')", 1},
        Row{INT_MAX, "RaiseLevelStartEvent('2147483647',true,'','arcade')", INT_MAX}}) {
    SCOPED_TRACE(row.saved);
    AnalyticsRun run({{std::string(SavedKeys::IndexGame.name), row.saved}});
    EXPECT_EQ(run.calls().back(), row.started);
    EXPECT_EQ(run.world.log().Contains("_indexGame -3 is outside"), row.saved < 0);
    run.Play(60.1f);
    EXPECT_EQ(run.savedIndex(), row.next) << "never wraps to a negative level";
  }
}

TEST(Analytic, UnlocksAndUpgradesReachTheSdkAndTheDesignEvents) {
  AnalyticsRun run;
  run.analytic->UnlockEvent("Machines_id3", ChangeCondition::buy);
  // The design event puts UNLOCK_ or UPGRADE_ before the id, while the SDK receives the bare id.
  // An unlock reports the value 1, an upgrade the level reached.
  EXPECT_EQ(LastReport(run.world),
            (Reported{"UNLOCK_Machines_id3", 1, "RaiseUnlockEvent('Machines_id3',buy)"}));
  run.analytic->UpgradeEvent("UserUpgrade_type1", 5, ChangeCondition::buy);
  EXPECT_EQ(LastReport(run.world), (Reported{"UPGRADE_UserUpgrade_type1", 5,
                                             "RaiseUpgradeEvent('UserUpgrade_type1',5,buy)"}));
}

TEST(GAEvents, SendsTheValueAsARealNumberWithTheGameTime) {
  AnalyticsRun run;
  run.Play(2.0f);
  GAEvents::Event("Tutorial_STEP_3", 7);
  const std::vector<engine::AnalyticsEvent> events = run.world.analytics().recent();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "Tutorial_STEP_3");
  EXPECT_EQ(events[0].value, 7.0);
  // No frame runs between sending and this check, so the two times must be equal.
  EXPECT_DOUBLE_EQ(events[0].time, run.world.time().time());
}

}  // namespace
}  // namespace game
