/*
 * Checks how a pad collects its price in steps while the player stands on it, and what it reports
 * to the manager that owns its type. The fixture builds a wallet, a recording manager, one pad and
 * two colliders. The tests call the pad's trigger and Use methods directly, so one Use is one
 * payment step and frame timing plays no part. A step costs a sixtieth of the full price, or
 * whatever the wallet holds if that is less. A step that starts with 1 or less owed completes the
 * pad without a charge, provided the wallet is not empty.
 */
#include "game/progression/ui_button_interactable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/progression/pay_pad_fill.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

using binwright::testing::QuietWorld;

/// A manager that owns machine pads and writes down every call they make.
struct Ledger : engine::Component, IManagement {
  void Init() override {}
  void Buy(int id) override { calls.push_back("Buy " + std::to_string(id)); }
  void BuyingProcess(int id, int price) override {
    calls.push_back("BuyingProcess " + std::to_string(id) + " " + std::to_string(price));
  }
  void Upgrade(int id) override { calls.push_back("Upgrade " + std::to_string(id)); }
  void UpgradeProcess(int id, int price) override {
    calls.push_back("UpgradeProcess " + std::to_string(id) + " " + std::to_string(price));
  }
  // Types other than these two have no owner in this scene, which the Vehicle test relies on.
  bool Owns(InteractiveObjectType type) const override {
    return type == InteractiveObjectType::Machine || type == InteractiveObjectType::MachineUpgrade;
  }
  std::vector<std::string> calls;
};

struct PadTest : ::testing::Test {
  // The default lets plain tests start with 1000, while a derived fixture can pass another amount.
  explicit PadTest(float money = 1000.0f) {
    // The money goes into the prefs before the scene loads, so that the Wallet created there
    // starts with it.
    Save(world.prefs(), SavedKeys::PlayerMoney, money);
    world.scene().Load([this](engine::Scene& scene) {
      wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
      ledger = &scene.CreateObject("Machines").AddComponent<Ledger>();
      engine::GameObject& padObject = scene.CreateObject("Pad");
      pad = &padObject.AddComponent<UI_Button_Interactable>();
      pad->priceDisplayText =
          &scene.CreateObject("Price", &padObject.transform()).AddComponent<engine::TextLabel>();
      engine::GameObject& playerObject = scene.CreateObject("Player");
      playerObject.SetTag(kPlayerTag);
      player = &playerObject.AddComponent<engine::SphereCollider>();
      // Same collider type as the player but without the player tag, so the tag is what tells the
      // two apart.
      other = &scene.CreateObject("Worker").AddComponent<engine::SphereCollider>();
    });
  }
  void Enter() { pad->OnTriggerEnter(*player); }
  void Leave() { pad->OnTriggerExit(*player); }
  /// `count` payment steps; the calls the ledger got during them.
  std::vector<std::string> Steps(int count) {
    // Clearing first means the result holds the calls of these steps alone. It is returned by
    // value, so a kept result survives the next clear.
    ledger->calls.clear();
    for (int i = 0; i < count; ++i) pad->Use();
    return ledger->calls;
  }
  std::string Label() const { return pad->priceDisplayText->text; }

  // Declared first because the constructor body fills it; the pointers below refer to objects
  // inside its scene and do not own them.
  engine::World world{QuietWorld()};
  Wallet* wallet = nullptr;
  Ledger* ledger = nullptr;
  UI_Button_Interactable* pad = nullptr;
  engine::Collider* player = nullptr;
  engine::Collider* other = nullptr;
};

// 600 / 60 = 10 per step, so sixty steps bring the debt to 0 and one more step is needed to report
// the purchase.
TEST_F(PadTest, APadOf600TakesTenPerStepReportsWhatIsOwedAndCompletesOnTheSixtyFirst) {
  pad->SetPrice(600, 3);
  EXPECT_EQ(Label(), "600");
  Enter();
  EXPECT_EQ(Steps(1), std::vector<std::string>{"BuyingProcess 3 590"});
  EXPECT_EQ(Label(), "590");
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 990.0f);
  // With the first step already taken, index 57 is the fifty-ninth payment (600 - 590 = 10 owed)
  // and the last entry is the sixtieth (0 owed).
  const std::vector<std::string> rest = Steps(59);
  ASSERT_EQ(rest.size(), 59u);
  EXPECT_EQ(rest[57], "BuyingProcess 3 10");
  EXPECT_EQ(rest.back(), "BuyingProcess 3 0");
  EXPECT_EQ(Label(), "0");
  EXPECT_EQ(Steps(1), std::vector<std::string>{"Buy 3"}) << "the sixty-first step completes";
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 400.0f);
  EXPECT_TRUE(Steps(5).empty()) << "a completed pad is off until entered again";
}

TEST_F(PadTest, APriceOfOneOrLessCompletesAtOnceWithoutTakingMoney) {
  for (const int price : {1, 0}) {
    pad->SetPrice(price, 7);
    // The second round enters again without leaving: completing switched the pad off, and a new
    // entry is enough to switch it on.
    Enter();
    EXPECT_EQ(Steps(1), std::vector<std::string>{"Buy 7"}) << price;
    EXPECT_FLOAT_EQ(wallet->GetMoney(), 1000.0f) << price;
  }
}

TEST_F(PadTest, AnUpgradePadReportsToTheUpgradeCalls) {
  pad->_objectType = InteractiveObjectType::MachineUpgrade;
  pad->SetPrice(60, 2);
  Enter();
  EXPECT_EQ(Steps(1), std::vector<std::string>{"UpgradeProcess 2 59"});
  // The step is 60 / 60 = 1, so 59 payments in all leave 1 owed. That is already within the
  // completion limit, so the next step reports the upgrade and takes nothing.
  EXPECT_EQ(Steps(58).back(), "UpgradeProcess 2 1");
  EXPECT_EQ(Steps(1), std::vector<std::string>{"Upgrade 2"}) << "a last 1 is never charged";
}

TEST_F(PadTest, OnlyThePlayerEntersAndLeavingStopsThePayment) {
  pad->SetPrice(600, 0);
  pad->OnTriggerEnter(*other);
  EXPECT_TRUE(Steps(3).empty());
  Enter();
  EXPECT_EQ(Steps(2).size(), 2u);
  // The exit has to check the tag as well as the entry, or a worker walking off would interrupt
  // the player's payment.
  pad->OnTriggerExit(*other);
  EXPECT_EQ(Steps(1).size(), 1u) << "another leaving changes nothing";
  Leave();
  EXPECT_TRUE(Steps(3).empty());
}

// Starts with an empty wallet, so each test can add the exact amount its case needs.
struct PoorPadTest : PadTest {
  PoorPadTest() : PadTest(0.0f) {}
};

TEST_F(PoorPadTest, APriceAtTheIntLimitReportsTheLimitInsteadOfAnUndefinedCast) {
  // The price as a float is 2^31, and a step of a few coins leaves it there.
  wallet->AddMoney(5.0f);
  // Floats near 2^31 lie at least 128 apart, so taking away 5 rounds back to 2^31. That is one
  // more than the largest int, so the reported price has to be limited before it is converted.
  pad->SetPrice(2147483647, 3);
  Enter();
  EXPECT_EQ(Steps(1), std::vector<std::string>{"BuyingProcess 3 2147483647"});
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 0.0f) << "a step larger than the wallet takes all of it";
}

TEST_F(PoorPadTest, AnEmptyWalletSwitchesThePadOffUntilThePlayerComesBack) {
  pad->SetPrice(600, 0);
  Enter();
  EXPECT_TRUE(Steps(1).empty());
  // The empty wallet clears the active flag rather than skipping a single step, which is why money
  // added later has no effect until a new entry sets it again.
  EXPECT_FALSE(pad->_isActive);
  wallet->AddMoney(100.0f);
  EXPECT_TRUE(Steps(3).empty()) << "money arriving while standing does not restart it";
  Leave();
  Enter();
  EXPECT_EQ(Steps(1), std::vector<std::string>{"BuyingProcess 0 590"});
}

TEST_F(PoorPadTest, AWalletSmallerThanAStepPaysAllOfItThenTheNextStepStops) {
  pad->SetPrice(600, 0);
  wallet->AddMoney(4.0f);
  Enter();
  // The step would be 10 but the wallet holds 4, so 4 is taken and 596 stays owed. The pad stays
  // on after this partial payment; it is the next step, finding 0 money, that switches it off.
  EXPECT_EQ(Steps(1), std::vector<std::string>{"BuyingProcess 0 596"});
  EXPECT_FLOAT_EQ(pad->_price, 596.0f);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 0.0f);
  EXPECT_TRUE(Steps(1).empty());
  EXPECT_FALSE(pad->_isActive);
}

TEST_F(PoorPadTest, OwingOneOrLessWithAnEmptyWalletWaitsForAnyMoneyToComplete) {
  pad->SetPrice(1, 4);
  Enter();
  // The empty wallet is checked before the completion limit, so even a debt that would cost
  // nothing waits for some money.
  EXPECT_TRUE(Steps(1).empty()) << "switched off, not completed";
  wallet->AddMoney(0.01f);
  Leave();
  Enter();
  EXPECT_EQ(Steps(1), std::vector<std::string>{"Buy 4"});
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 0.01f);
}

TEST_F(PoorPadTest, AStepTakesAWholeSixtiethEvenWhenLessIsOwedAndKeepsTheExcess) {
  pad->SetPrice(120, 1);  // two per step
  wallet->AddMoney(0.5f);
  Enter();
  Steps(1);  // the wallet limits this step: 119.5 owed, then whole steps of 2
  wallet->AddMoney(1000.0f);
  Leave();
  Enter();
  // 119.5 - 59 * 2 = 1.5, reported as the integer 1. The debt is compared as a float, so 1.5 is
  // still above the limit and one more full step is charged.
  EXPECT_EQ(Steps(59).back(), "BuyingProcess 1 1") << "1.5 owed";
  EXPECT_EQ(Steps(1), std::vector<std::string>{"BuyingProcess 1 0"})
      << "a whole step of 2 leaves -0.5, truncated toward zero";
  EXPECT_EQ(Label(), "0");
  // Sixty whole steps of 2 came out of the 1000. With the first 0.5 the pad has taken 120.5 for a
  // price of 120.
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 1000.0f - 60 * 2.0f);
  EXPECT_EQ(Steps(1), std::vector<std::string>{"Buy 1"});
}

TEST_F(PadTest, TheFillShowsTheShareOfThePricePaid) {
  // Before SetPrice there is no price to divide by, and the share must be exactly 0.
  EXPECT_EQ(PayPadFill::PaidShare(*pad), 0.0f) << "not priced yet";
  pad->SetPrice(600, 0);
  Enter();
  Steps(15);
  // 15 steps of 10 are 150 of 600, a quarter; the 45 steps that follow pay the rest.
  EXPECT_FLOAT_EQ(PayPadFill::PaidShare(*pad), 0.25f);
  Steps(45);
  EXPECT_FLOAT_EQ(PayPadFill::PaidShare(*pad), 1.0f);
  pad->SetPrice(300, 0);
  EXPECT_EQ(PayPadFill::PaidShare(*pad), 0.0f) << "a new price starts empty";
}

TEST_F(PadTest, APadNoManagerOwnsTakesNothing) {
  pad->_objectType = InteractiveObjectType::Vehicle;
  pad->SetPrice(600, 0);
  Enter();
  // The recorded calls are ignored here; the wallet and the debt show that nothing is charged when
  // no manager would receive the purchase.
  Steps(3);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 1000.0f);
  EXPECT_FLOAT_EQ(pad->_price, 600.0f);
}

}  // namespace
}  // namespace game
