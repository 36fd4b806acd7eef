/*
 * Checks hiring from the button on the ground to the worker's appearance. Standing on a button
 * opens the window with that worker's id and price; Buy then pays from the wallet, while AdsBuy
 * hires for free, and both act on the worker last shown. The manager saves the hire, reports it,
 * activates the worker and removes its button, and on a restart it brings workers back from the
 * saved keys. Tests of the window call ShowWindow first, because that call sets which worker is on
 * offer and what it costs.
 */
#include "game/workers/hire_worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/monetisation/pondrel_integration.h"
#include "tests/game/monetisation/analytics_reports.h"
#include "tests/game/workers/hiring_fixture.h"

namespace game {
namespace {

// The comparison is strict: exactly 150 is refused and 151 leaves 1. The fractions show that money
// is not cut to whole numbers, since 150.5 cut to 150 would be refused.
TEST(HireWorker, PaysOnlyWithMoreMoneyThanThePrice) {
  struct Row {
    float money;
    bool hires;
    float left;
  };
  const Row rows[] = {{150.0f, false, 150.0f},
                      {151.0f, true, 1.0f},
                      {149.5f, false, 149.5f},
                      {150.5f, true, 0.5f},
                      {0.0f, false, 0.0f}};
  for (const Row& row : rows) {
    HiringYard yard(row.money);
    yard.window->ShowWindow(1, 150);
    yard.window->Buy();
    EXPECT_EQ(yard.Hired(1), row.hires) << row.money;
    EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), row.left) << row.money;
    EXPECT_EQ(yard.window->_isOpen, !row.hires) << "a refused payment leaves the window open";
    EXPECT_EQ(yard.WindowShown(), !row.hires);
  }
}

// Keeps the advertisements the game says are on offer.
struct OfferRecordingSdk : PublisherSdk {
  // Holds only a reference to the test's list, so this object has to be gone before the list is.
  explicit OfferRecordingSdk(std::vector<AdRewardType>& offers) : offers_(offers) {}
  void ShowBanner() override {}
  void ShowInterstitial(InterstitialTypes /*interstitialType*/) override {}
  void ShowRewarded(AdRewardType /*rewardType*/) override {}
  void RaiseAdOfferEvent(AdRewardType rewardType) override { offers_.push_back(rewardType); }
  void RaiseLevelStartEvent(const std::string& /*level_id*/, bool /*measureFPS*/,
                            const std::string& /*skin*/, const std::string& /*gameType*/) override {
  }
  void RaiseLevelFinishedEvent(const std::string& /*level_id*/, LevelFinishedResult /*result*/,
                               const std::string& /*reason*/, const std::string& /*enemy*/,
                               const std::string& /*gameType*/) override {}
  void RaiseUnlockEvent(const std::string& /*content_id*/,
                        ChangeCondition /*unlockCondition*/) override {}
  void RaiseUpgradeEvent(const std::string& /*content_id*/, int /*level*/,
                         ChangeCondition /*upgradeCondition*/) override {}
  std::vector<AdRewardType>& offers_;
};

TEST(HireWorker, TheWindowShowsThePriceOfTheWorkerOnOfferAndOffersTheFreeHire) {
  HiringYard yard;
  std::vector<AdRewardType> offers;
  // Installed before the window opens, because the offer is raised by ShowWindow. Ownership passes
  // to the integration, and Reset below gives it up.
  PondrelIntegration::Install(std::make_unique<OfferRecordingSdk>(offers));
  yard.window->ShowWindow(2, 2500);
  PondrelIntegration::Reset();  // before `offers` goes
  // Comparing the whole list also checks that opening the window makes exactly one offer.
  EXPECT_EQ(offers, std::vector<AdRewardType>{AdRewardType::hire_worker});
  EXPECT_TRUE(yard.window->_isOpen);
  EXPECT_TRUE(yard.WindowShown());
  // Thousands are shortened, so 2500 reads "2.5K"; a price of 150 is shown in full, as the button
  // test below checks.
  EXPECT_EQ(yard.window->priceDisplayText->text, "2.5K");
  yard.window->CloseWindow();
  EXPECT_FALSE(yard.window->_isOpen);
  EXPECT_FALSE(yard.WindowShown());
}

// The second ShowWindow replaces the first offer while the window is still open, so worker 2 is
// hired and worker 0 is not. The 10 in the wallet would not cover the price of 300 and stays
// untouched.
TEST(HireWorker, AWatchedAdvertisementHiresTheWorkerLastOfferedForFree) {
  HiringYard yard(10.0f);
  yard.window->ShowWindow(0, 30);
  yard.window->ShowWindow(2, 300);
  yard.window->AdsBuy();
  EXPECT_FALSE(yard.Hired(0));
  EXPECT_TRUE(yard.Hired(2));
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 10.0f);
  EXPECT_FALSE(yard.window->_isOpen);
}

TEST(WorkersManager, HiringSavesReportsAndActivatesTheWorkerAndDropsItsButton) {
  HiringYard yard;
  yard.manager->BuyWorker(1);
  EXPECT_EQ(yard.world.prefs().GetInt(SavedKeys::WorkerIsActive.Of(1)), 1);
  // The literal key fixes the name used in existing saves. If SavedKeys changed its format, the
  // line above would still pass, but players would lose the workers they had hired.
  EXPECT_TRUE(yard.world.prefs().HasKey("Worker_IsActive1"));
  EXPECT_EQ(LastReport(yard.world),
            (Reported{"UNLOCK_Worker_id1", 1, "RaiseUnlockEvent('Worker_id1',buy)"}));
  EXPECT_TRUE(yard.Hired(1));
  // A short step lets the removal of the button take effect before it is checked.
  yard.StepFor(0.02f);
  EXPECT_EQ(yard.manager->workerItems[1].UIObject.get(), nullptr) << "its button is gone";
  EXPECT_FALSE(yard.Hired(0));
  EXPECT_TRUE(yard.manager->workerItems[0].UIObject);
}

TEST(WorkersManager, ARestartBringsBackTheWorkersHiredBefore) {
  // The saved key is passed to the constructor so that it is there when the manager starts. The
  // wallet is empty, which shows that bringing a worker back costs nothing.
  HiringYard yard(0.0f, false, {{"Worker_IsActive2", 1}});
  EXPECT_TRUE(yard.Hired(2));
  EXPECT_FALSE(yard.Hired(0));
  EXPECT_FALSE(yard.Hired(1));
  yard.StepFor(0.02f);
  EXPECT_FALSE(yard.manager->workerItems[2].UIObject);
  EXPECT_TRUE(yard.manager->workerItems[1].UIObject);
}

// The position in the list of buttons is the hire id, and it selects the price as well, so button
// 1 must show 150.
TEST(WorkersManager, StartPricesEveryButtonByItsHireId) {
  HiringYard yard;
  for (std::size_t i = 0; i < yard.buttons.size(); ++i) {
    EXPECT_EQ(yard.buttons[i]->_id, static_cast<int>(i));
    EXPECT_EQ(yard.buttons[i]->_price, HiringYard::kPrices[i]);
  }
  EXPECT_EQ(yard.buttons[1]->priceDisplayText->text, "150");
}

TEST(WorkersManager, HiringDuringTheTutorialCompletesItsHireStep) {
  HiringYard yard(0.0f, true);
  // Puts the tutorial at its hire step, so the move from 12 to 13 can only come from the purchase.
  yard.tutorial->NextStep(12, 1);
  yard.manager->BuyWorker(0);
  EXPECT_EQ(yard.tutorial->GetStepID(), 13);

  HiringYard after;  // the tutorial finished and removed itself
  after.manager->BuyWorker(0);
  EXPECT_TRUE(after.Hired(0));
}

// The valid ids are 0 to 2, so -1 and 3 lie just outside on either side. An unknown id must not
// leave a saved key behind either.
TEST(WorkersManager, AnUnknownHireIdHiresNobody) {
  HiringYard yard;
  yard.world.log().SetCapture(true);
  for (const int id : {-1, 3}) yard.manager->BuyWorker(id);
  for (int id = 0; id < 3; ++id) EXPECT_FALSE(yard.Hired(id));
  EXPECT_FALSE(yard.world.prefs().HasKey("Worker_IsActive3"));
  EXPECT_TRUE(yard.world.log().Contains("no worker 3"));
}

// Calls the button's trigger handlers directly, so the player's position plays no part and each
// visit begins and ends exactly where the test says.
struct HireButtonTest : ::testing::Test {
  void StepOn() { yard.buttons[1]->OnTriggerEnter(*yard.playerCollider); }
  void StepOff() { yard.buttons[1]->OnTriggerExit(*yard.playerCollider); }
  HiringYard yard;
};

// The two waits add up to 1.9 s, so a countdown that kept running after the player left would open
// the window.
TEST_F(HireButtonTest, StandingLessThanASecondOpensNothing) {
  StepOn();
  yard.StepFor(0.9f);
  StepOff();
  yard.StepFor(1.0f);
  EXPECT_FALSE(yard.window->_isOpen);
}

TEST_F(HireButtonTest, StandingASecondOpensTheWindowOncePerVisit) {
  StepOn();
  yard.StepFor(1.04f);
  EXPECT_TRUE(yard.window->_isOpen);
  EXPECT_EQ(yard.window->_id, 1);
  EXPECT_EQ(yard.window->_price, 150);
  yard.window->CloseWindow();
  yard.StepFor(3.0f);
  EXPECT_FALSE(yard.window->_isOpen) << "standing on does not open it again";
  // Leaving ends the visit, and the next entry has to wait for the full second again.
  StepOff();
  StepOn();
  yard.StepFor(1.04f);
  EXPECT_TRUE(yard.window->_isOpen);
}

TEST_F(HireButtonTest, OnlyThePlayerOpensIt) {
  engine::GameObject& worker = yard.world.scene().CreateObject("Worker");
  // Placed far from the yard so that the new collider touches nothing by itself; the handler call
  // below is the contact under test.
  worker.transform().SetPosition({-40.0f, 0.0f, 0.0f});
  yard.buttons[1]->OnTriggerEnter(worker.AddComponent<engine::SphereCollider>());
  yard.StepFor(1.5f);
  EXPECT_FALSE(yard.window->_isOpen);
}

}  // namespace
}  // namespace game
