/*
 * Checks the provider that stands in for the advertising SDK: the lines it records, how it settles
 * a reward request headless, and how it does so through the panel. A request waits until an
 * outcome is known, and the reward is raised in a later frame, so the tests look both before and
 * after a frame. Headless, the outcome comes from `Ask`; with the panel, it depends on how long
 * the countdown had run when the panel was closed. The last tests cover a new world's fresh
 * provider and a facade with none installed.
 */
#include "game/monetisation/simulated_ad_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/console/scene_commands.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "game/monetisation/advertisement_panel.h"
#include "tests/game/monetisation/sdk_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Outcome = SimulatedAdProvider::Outcome;

// Through the facade, as the game calls it.
TEST(SimulatedAdProvider, RecordsEachCallAsOneLineWithItsTextArgumentsQuotedAndEscaped) {
  // The call is stored and made later, because the provider that must record it exists only once
  // the row's own world is built.
  struct Row {
    std::function<void()> call;
    std::string recorded;
  };
  using Sdk = PondrelIntegration;
  // Text is quoted and enumerators are written bare; a value with no name, such as 99, appears as
  // its number. In the hostile id the quote and the backslash gain a backslash, while the newline,
  // the escape byte and both bytes of the accented letter become \x and two hex digits. An
  // overlong id is cut, and its full length follows outside the quotes.
  const std::vector<Row> rows = {
      {[] { Sdk::ShowBanner(); }, "ShowBanner()"},
      {[] { Sdk::ShowInterstitial(InterstitialTypes::game); }, "ShowInterstitial(game)"},
      {[] { Sdk::ShowRewarded(AdRewardType::upgrade_recycle); }, "ShowRewarded(upgrade_recycle)"},
      {[] { Sdk::ShowRewarded(static_cast<AdRewardType>(99)); }, "ShowRewarded(99)"},
      {[] { Sdk::RaiseAdOfferEvent(AdRewardType::hire_worker); }, "RaiseAdOfferEvent(hire_worker)"},
      {[] { Sdk::RaiseLevelStartEvent("0", true, "", "arcade"); },
       "RaiseLevelStartEvent('0',true,'','arcade')"},
      {[] { Sdk::RaiseLevelFinishedEvent("4", LevelFinishedResult::win, "", "", "arcade"); },
       "RaiseLevelFinishedEvent('4',win,'','','arcade')"},
      {[] { Sdk::RaiseUnlockEvent("Recycle_Machine_id1", ChangeCondition::buy); },
       "RaiseUnlockEvent('Recycle_Machine_id1',buy)"},
      {[] { Sdk::RaiseUpgradeEvent("Machines_id3", 2, ChangeCondition::buy); },
       "RaiseUpgradeEvent('Machines_id3',2,buy)"},
      // A content id is the caller's text: it cannot close the quote, start a line, or carry
      // bytes a terminal would act on.
      {[] { Sdk::RaiseUnlockEvent("a',buy)\n\x1b[2J\\\xc3\xa9", ChangeCondition::buy); },
       R"(RaiseUnlockEvent('a\',buy)\x0a\x1b[2J\\\xc3\xa9',buy))"},
      {[] { Sdk::RaiseUnlockEvent(std::string(1000, 'x'), ChangeCondition::buy); },
       "RaiseUnlockEvent('" + std::string(SimulatedAdProvider::kMaximumShownBytes, 'x') +
           "...' (1000 bytes),buy)"},
  };
  for (const Row& row : rows) {
    // A new world for each row starts with an empty record, so the list must hold exactly this one
    // call.
    SdkWorld sdk;
    row.call();
    EXPECT_THAT(sdk.provider().calls(), ElementsAre(row.recorded));
  }
}

TEST(SimulatedAdProvider, KeepsTheFiftyMostRecentCallsOldestFirst) {
  SdkWorld sdk;
  for (int level = 1; level <= 120; ++level) {
    sdk.provider().RaiseUpgradeEvent("Machines_id0", level, ChangeCondition::buy);
  }
  const std::vector<std::string> calls = sdk.provider().calls();
  ASSERT_EQ(calls.size(), SimulatedAdProvider::kRecordedCalls);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // Of 120 calls the last 50 remain, levels 71 to 120: index 0 holds 71 and index 49 holds 120.
    EXPECT_EQ(calls[i], "RaiseUpgradeEvent('Machines_id0'," + std::to_string(71 + i) + ",buy)");
  }
}

TEST(SimulatedAdProvider, RaisesAWatchedRewardOnceAtTheNextFrameNeverInsideTheRequest) {
  SdkWorld sdk;
  // The outcome is known before the request is made, so the provider could answer at once; it must
  // still wait for the frame.
  sdk.provider().Ask(Outcome::kWatch);
  sdk.provider().ShowRewarded(AdRewardType::hire_worker);
  EXPECT_THAT(sdk.rewarded, IsEmpty()) << "the caller sees the event after its own call returns";
  sdk.Frame();
  EXPECT_THAT(sdk.rewarded, ElementsAre(AdRewardType::hire_worker));
  sdk.Play(2.0f);
  EXPECT_THAT(sdk.rewarded, ElementsAre(AdRewardType::hire_worker)) << "once";
  EXPECT_EQ(sdk.provider().pending(), std::nullopt);
}

// A request is settled by the last outcome asked before or while it waits; nothing asked, it
// waits and grants nothing, until a newer request replaces it.
TEST(SimulatedAdProvider, HeadlessOutcomesAreWhatTheConsoleLastAsked) {
  // Each row is a script of these steps, run in order against a fresh provider, so a new ordering
  // needs a new row and no new code.
  enum Step { kRequestCapacity, kRequestRecycle, kWatch, kFail, kFrames };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    std::vector<AdRewardType> rewarded;
    std::optional<AdRewardType> pending;
  };
  // An outcome is used up by the request it settles. In the fifth row `kWatch` pays the capacity
  // request, so the recycle request made later finds no outcome and is still pending at the end.
  // In the last row the capacity request has been replaced by the time `kWatch` arrives, and only
  // the recycle reward is raised.
  const std::vector<Row> rows = {
      {"nothing asked waits", {kRequestCapacity, kFrames}, {}, AdRewardType::upgrade_capacity},
      {"asked while waiting",
       {kRequestCapacity, kFrames, kWatch, kFrames},
       {AdRewardType::upgrade_capacity},
       std::nullopt},
      {"failed", {kFail, kRequestCapacity, kFrames}, {}, std::nullopt},
      {"the last asked wins", {kWatch, kFail, kRequestCapacity, kFrames}, {}, std::nullopt},
      {"an outcome settles one request",
       {kWatch, kRequestCapacity, kFrames, kRequestRecycle, kFrames},
       {AdRewardType::upgrade_capacity},
       AdRewardType::upgrade_recycle},
      {"a failure too",
       {kFail, kRequestCapacity, kFrames, kRequestRecycle, kFrames},
       {},
       AdRewardType::upgrade_recycle},
      {"a newer request replaces one waiting",
       {kRequestCapacity, kFrames, kRequestRecycle, kWatch, kFrames},
       {AdRewardType::upgrade_recycle},
       std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SdkWorld sdk;
    SimulatedAdProvider& provider = sdk.provider();
    for (const Step step : row.steps) {
      switch (step) {
        case kRequestCapacity:
          provider.ShowRewarded(AdRewardType::upgrade_capacity);
          break;
        case kRequestRecycle:
          provider.ShowRewarded(AdRewardType::upgrade_recycle);
          break;
        case kWatch:
          provider.Ask(Outcome::kWatch);
          break;
        case kFail:
          provider.Ask(Outcome::kFail);
          break;
        case kFrames:
          sdk.Play(1.0f);
          break;
      }
    }
    EXPECT_EQ(sdk.rewarded, row.rewarded);
    EXPECT_EQ(provider.pending(), row.pending);
  }
}

// The window's panel, driven as a player would: the console presses its close button.
TEST(SimulatedAdProvider, ThePanelRewardsOnlyAClosingAfterItsCountdownOfTheLatestRequest) {
  struct Row {
    const char* name;
    float requestAgainAt;  // seconds after the first request; below 0: never
    // Also counted from the first request, even when a second one follows.
    float closeAt;
    std::vector<AdRewardType> rewarded;
  };
  const float full = SimulatedAdProvider::kPanelSeconds;
  // With a countdown of 5 seconds, a second request at 3 and a closing at 5.1 leave the new
  // countdown at 2.1, so nothing is paid. A second request at 1 and a closing at 6.1 give it 5.1
  // seconds, and the newer type is paid.
  const std::vector<Row> rows = {
      {"closed early", -1.0f, full - 0.1f, {}},
      {"closed after the countdown", -1.0f, full + 0.1f, {AdRewardType::free_money}},
      {"a newer request starts the countdown again", 3.0f, full + 0.1f, {}},
      {"and pays the newer type", 1.0f, full + 1.1f, {AdRewardType::hire_worker}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SdkWorld sdk;
    sdk.UsePanel();
    engine::Console console(sdk.world);
    engine::AddSceneCommands(console);
    sdk.provider().ShowRewarded(AdRewardType::free_money);
    if (row.requestAgainAt >= 0.0f) {
      sdk.Play(row.requestAgainAt);
      sdk.provider().ShowRewarded(AdRewardType::hire_worker);
      // Plays just the remainder, so that the panel is closed at `closeAt` on the first request's
      // clock.
      sdk.Play(row.closeAt - row.requestAgainAt);
    } else {
      sdk.Play(row.closeAt);
    }
    int panels = 0;
    for (const engine::GameObject* object : sdk.world.scene().objects()) {
      // The path equals the root's name for the root alone; its children have longer paths such as
      // SimulatedAd/Close.
      panels += object->path() == AdvertisementPanel::kRootName ? 1 : 0;
    }
    EXPECT_EQ(panels, 1) << "one panel, however many requests";
    EXPECT_THAT(sdk.rewarded, IsEmpty()) << "nothing before it is closed";

    // Closing happens in stages: the root is hidden within the press, the reward is raised in a
    // frame after it, and the object is gone by the end of the second played below.
    EXPECT_EQ(console.Execute("press SimulatedAd/Close"), "ok");
    EXPECT_FALSE(sdk.world.scene().Find(AdvertisementPanel::kRootName)->activeSelf())
        << "the game shows again at once";
    EXPECT_THAT(sdk.rewarded, IsEmpty()) << "and hears of the reward at the next frame";
    sdk.Play(1.0f);
    EXPECT_EQ(sdk.rewarded, row.rewarded);
    EXPECT_EQ(sdk.world.scene().Find(AdvertisementPanel::kRootName), nullptr) << "the panel goes";
    // Closing early settles the request as well, without a reward, so it cannot be paid later.
    EXPECT_EQ(sdk.provider().pending(), std::nullopt);
  }
}

TEST(SimulatedAdProvider, ThePanelDrawsAboveTheGameAndTellsHowLongIsLeft) {
  SdkWorld sdk;
  sdk.UsePanel();
  sdk.provider().ShowRewarded(AdRewardType::free_money);
  const engine::GameObject* root = sdk.world.scene().Find(AdvertisementPanel::kRootName);
  ASSERT_NE(root, nullptr);
  EXPECT_GT(root->GetComponent<engine::Canvas>()->sortingOrder, 0) << "above the yard's canvas";
  const auto countdown = [&sdk] {
    return sdk.world.scene().Find("SimulatedAd/Countdown")->GetComponent<engine::TextLabel>()->text;
  };
  // Read before any frame has run, so the label must be filled in when the panel is created.
  // Seconds are rounded up: after 1.5 of the 5, 3.5 are left and it says 4. After 5.5 the
  // countdown is over and the text changes.
  EXPECT_EQ(countdown(), "Reward in 5 s");
  sdk.Play(1.5f);
  EXPECT_EQ(countdown(), "Reward in 4 s");
  sdk.Play(4.0f);
  EXPECT_EQ(countdown(), "Reward earned!");
}

TEST(SimulatedAdProvider, EveryNewWorldStartsWithAHeadlessProviderThatRemembersNothing) {
  SdkWorld first;
  first.provider().ShowRewarded(AdRewardType::hire_worker);
  // Leaves the first world with a request and its outcome one frame short of a reward, so anything
  // carried over would be paid in the second world's frame.
  first.provider().Ask(Outcome::kWatch);
  SdkWorld second;
  EXPECT_EQ(second.provider().mode(), SimulatedAdProvider::Mode::kHeadless);
  EXPECT_THAT(second.provider().calls(), IsEmpty());
  EXPECT_EQ(second.provider().pending(), std::nullopt);
  second.Frame();
  EXPECT_THAT(second.rewarded, IsEmpty()) << "the first world's request is not the second's";
}

TEST(PondrelIntegration, DropsEveryCallWithNoSdkInstalled) {
  SdkWorld sdk;
  // The updater stays in the scene, so the second played below also checks that its frames run
  // with nothing installed.
  PondrelIntegration::Reset();
  PondrelIntegration::ShowBanner();
  PondrelIntegration::ShowInterstitial(InterstitialTypes::game);
  PondrelIntegration::ShowRewarded(AdRewardType::free_money);
  PondrelIntegration::RaiseAdOfferEvent(AdRewardType::hire_worker);
  PondrelIntegration::RaiseLevelStartEvent("0", true, "", "arcade");
  PondrelIntegration::RaiseLevelFinishedEvent("0", LevelFinishedResult::win, "", "", "arcade");
  PondrelIntegration::RaiseUnlockEvent("Worker_id0", ChangeCondition::buy);
  PondrelIntegration::RaiseUpgradeEvent("Recycle_Machines", 2, ChangeCondition::buy);
  sdk.Play(1.0f);
  EXPECT_EQ(PondrelIntegration::Installed(), nullptr);
  EXPECT_THAT(sdk.rewarded, IsEmpty());
}

}  // namespace
}  // namespace game
