// Watched rewarded advertisements grant what their windows offered, through the publisher SDK's
// reward event, on the shipped yard.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/seeded_yard.h"
#include "engine/core/world.h"

namespace app {
namespace {

class RewardedGrants : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(yard_); }

  std::string Ask(const std::string& line) { return yard_->console().Execute(line).value_or(""); }
  nlohmann::json State() { return nlohmann::json::parse(Ask("state")); }
  // Steps the world directly, at a fixed sixtieth of a second a frame, without going through the
  // console.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) yard_->world().Frame(1.0f / 60.0f);
  }

  std::unique_ptr<Session> yard_ = StartSeededYard("rewards", SeedFinishedTutorial);
};

TEST_F(RewardedGrants, AWatchedHireAdvertisementHiresTheWorkerOfferedWithoutPayment) {
  // The window is opened first because it holds the offer: worker 1 for 150. The save has 20
  // coins, too few to pay, so only the reward can hire.
  ASSERT_EQ(Ask("call Canvas/HireWindow HireWorker ShowWindow 1 150"), "ok");
  ASSERT_EQ(Ask("call Core ADSManager ShowReward 2"), "ok");
  Ask("ad watch");
  Frames(2);
  const nlohmann::json state = State();
  EXPECT_TRUE(state["workers"][1]["active"]);
  EXPECT_FALSE(state["workers"][0]["active"]);
  EXPECT_EQ(state["money"], 20.0) << "nothing is paid";
  // The saved key ends in the worker's index, so this also tells which worker was stored.
  EXPECT_NE(Ask("prefs").find("\"Worker_IsActive1\""), std::string::npos) << "and saved";
}

TEST_F(RewardedGrants, ARecycleUpgradeIsGrantedOncePerWatchedAdvertisementAndNotForAFailedOne) {
  // Enabled again, the manager must not grant the reward twice.
  const std::string manager = "Core ADSManager";
  // The failed advertisement goes first, so the level must still be 0 when the watched one starts.
  ASSERT_EQ(Ask("call " + manager + " ShowReward 3"), "ok");
  Ask("ad fail");
  Frames(2);
  EXPECT_EQ(State()["recycleLevel"], 0);

  // Switching the object off and on makes its components go through being enabled a second time. A
  // reward handler registered twice would raise the level to 2, so the check below asks for
  // exactly 1.
  yard_->world().scene().Find("Core")->SetActive(false);
  yard_->world().scene().Find("Core")->SetActive(true);
  ASSERT_EQ(Ask("call " + manager + " ShowReward 3"), "ok");
  Ask("ad watch");
  Frames(2);
  const nlohmann::json state = State();
  EXPECT_EQ(state["recycleLevel"], 1);
  EXPECT_EQ(state["money"], 20.0);
}

}  // namespace
}  // namespace app
