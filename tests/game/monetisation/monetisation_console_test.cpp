/*
 * Exercises the console's `ad` and `analytics` commands and the `sdk` key they come with in the
 * console's state. Each test adds the commands to a console over its own world, makes requests
 * through the facade as the game would, and reads the answers as text or JSON. An `ad` outcome
 * takes effect at the following frame, so the order of command, request and frame decides which
 * reward is paid.
 */
#include "game/monetisation/monetisation_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/console.h"
#include "game/monetisation/ga_events.h"
#include "tests/game/monetisation/sdk_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TEST(MonetisationConsole, AdDecidesTheRequestWaitingElseTheNextAndAnswersWhich) {
  SdkWorld sdk;
  engine::Console console(sdk.world);
  AddMonetisationConsole(console);

  // Nothing is waiting yet, so the outcome is kept for the request that follows.
  EXPECT_EQ(console.Execute("ad watch"), R"({"outcome":"watch","request":"next"})");
  PondrelIntegration::ShowRewarded(AdRewardType::upgrade_recycle);
  sdk.Frame();
  EXPECT_THAT(sdk.rewarded, ElementsAre(AdRewardType::upgrade_recycle));

  PondrelIntegration::ShowRewarded(AdRewardType::hire_worker);
  // The earlier `watch` was used up by the first request, so this one is still waiting after a
  // frame, and `ad fail` can name it.
  sdk.Frame();
  EXPECT_EQ(console.Execute("ad fail"), R"({"outcome":"fail","request":"hire_worker"})");
  sdk.Frame();
  EXPECT_THAT(sdk.rewarded, ElementsAre(AdRewardType::upgrade_recycle))
      << "the failed one pays not";
  EXPECT_EQ(sdk.provider().pending(), std::nullopt);

  EXPECT_THAT(*console.Execute("ad skip"), StartsWith("error: ad: OUTCOME is watch or fail"));
  EXPECT_THAT(*console.Execute("ad"), StartsWith("error: ad takes 1 argument"));
}

TEST(MonetisationConsole, AdIsRefusedWhereTheConsoleCannotDecide) {
  SdkWorld sdk;
  engine::Console console(sdk.world);
  AddMonetisationConsole(console);
  // With the panel installed, the outcome belongs to its close button, so the command is refused
  // and the request is left alone.
  sdk.UsePanel();
  PondrelIntegration::ShowRewarded(AdRewardType::free_money);
  EXPECT_THAT(*console.Execute("ad watch"), HasSubstr("press SimulatedAd/Close"));
  sdk.Play(1.0f);
  EXPECT_THAT(sdk.rewarded, IsEmpty()) << "the player decides in the window";

  // Removing the provider changes the refusal's reason and takes the `sdk` key out of the state.
  PondrelIntegration::Reset();
  EXPECT_THAT(*console.Execute("ad watch"), StartsWith("error: ad: no simulated advertisements"));
  EXPECT_FALSE(console.State().contains("sdk")) << "no SDK, no record";
}

TEST(MonetisationConsole, ASceneThatGivesTheSdkNoFramesAddsNoKey) {
  // A bare quiet world has no PublisherSdkUpdater, unlike SdkWorld. The state is compared as a
  // whole, so a key added with an empty list would fail too.
  engine::World world(binwright::testing::QuietWorld());
  engine::Console console(world);
  const nlohmann::ordered_json before = console.State();
  AddMonetisationConsole(console);
  EXPECT_EQ(console.State(), before);
}

TEST(MonetisationConsole, StateListsTheCallsMadeMostRecentLast) {
  SdkWorld sdk;
  engine::Console console(sdk.world);
  AddMonetisationConsole(console);
  // With an SDK present but no calls made, the key holds an empty array and is not left out.
  EXPECT_EQ(console.State()["sdk"], nlohmann::ordered_json::array());
  PondrelIntegration::RaiseAdOfferEvent(AdRewardType::upgrade_recycle);
  PondrelIntegration::ShowRewarded(AdRewardType::upgrade_recycle);
  PondrelIntegration::RaiseUnlockEvent("Recycle_Machine_id1", ChangeCondition::buy);
  EXPECT_THAT(console.State()["sdk"].get<std::vector<std::string>>(),
              ElementsAre("RaiseAdOfferEvent(upgrade_recycle)", "ShowRewarded(upgrade_recycle)",
                          "RaiseUnlockEvent('Recycle_Machine_id1',buy)"));
}

TEST(MonetisationConsole, AnalyticsAnswersTheDesignEventsSentMostRecentLast) {
  SdkWorld sdk;
  engine::Console console(sdk.world);
  AddMonetisationConsole(console);
  EXPECT_EQ(console.Execute("analytics"), "[]");

  GAEvents::Event("Tutorial_START", 1);
  // Time must pass between the two events, or their times would be equal and the order check below
  // would fail.
  sdk.Play(0.5f);
  GAEvents::Event("UPGRADE_Machines_id0", 2);
  const nlohmann::json answer = nlohmann::json::parse(*console.Execute("analytics"));
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_EQ(answer[0].at("name"), "Tutorial_START");
  EXPECT_EQ(answer[1].at("name"), "UPGRADE_Machines_id0");
  EXPECT_EQ(answer[1].at("value"), 2.0);
  EXPECT_GT(answer[1].at("time").get<double>(), answer[0].at("time").get<double>());

  // The two events above plus a full buffer's worth make two more than fit, so the size shows that
  // the oldest were dropped.
  for (std::size_t i = 0; i < engine::AnalyticsClient::kRecentEvents; ++i) {
    GAEvents::Event("AD_Reward_Watched", 1);
  }
  EXPECT_EQ(nlohmann::json::parse(*console.Execute("analytics")).size(),
            engine::AnalyticsClient::kRecentEvents)
      << "bounded";
}

}  // namespace
}  // namespace game
