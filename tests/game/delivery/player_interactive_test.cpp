/*
 * Lets a player or a worker touch coin bundles, payment pads and in-scene buttons, and checks the
 * wallet, the saved keys, the log and the pads afterwards. Some tests report a contact directly
 * with the fixture's Touch and Leave; others move the player and let the physics steps of a frame
 * find it. The fixtures build on one another: CoinPickupTest picks the saved order count and
 * whether the walker is a worker, and PadWalkTest adds money, two pads and a manager that counts
 * payments. Start values are read while the world is built, so they have to be passed to the
 * constructor.
 */
#include "game/delivery/player_interactive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "game/core/format_moneys.h"
#include "game/core/saved_keys.h"
#include "game/delivery/coin_reward.h"
#include "game/progression/i_management.h"
#include "game/progression/ui_button_interactable.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace game {
namespace {

struct CoinPickupTest : ::testing::Test, CoinWorld {
  // gtest creates fixtures without arguments, so derived fixtures pass other values here:
  // SixthBundleTest a saved count of 5, WorkerTest the worker flag.
  explicit CoinPickupTest(int savedOrders = 0, bool worker = false)
      : CoinWorld(savedOrders, worker) {}
  std::string Label(engine::GameObject& bundle) const {
    return bundle.GetComponent<PickCoinScriptedAnimation>()->moneyText->text;
  }
};

// The credit is value × boost, times 5 when the rate-us bonus is ready: 40 × 2 × 5 = 400 and 300 ×
// 1 × 5 = 1500. One world serves all rows, so money and plays are compared as differences, while
// pulses and the saved order counter must equal the bundles picked so far.
TEST_F(CoinPickupTest, ABundleCreditsItsValueTimesTheIncomeBoostAndTheRateUsBonus) {
  struct Row {
    int moneyMultiple;
    bool rateUsReady;
    int value;
    float credit;
  };
  const Row rows[] = {
      {1, false, 40, 40.0f},
      {2, false, 40, 80.0f},
      {2, true, 40, 400.0f},
      {1, true, 300, 1500.0f},
  };
  int picked = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "boost " << row.moneyMultiple << " ready "
                                      << row.rateUsReady << " value " << row.value);
    // MoneyMultiple belongs to the class and outlives this world. Each row sets it, and the last
    // row leaves it at 1.
    ADSManager::MoneyMultiple = row.moneyMultiple;
    rateUs->IsReady = row.rateUsReady;
    const float before = wallet->GetMoney();
    const auto plays = sound->playCount();
    engine::GameObject& bundle = Bundle(row.value);
    Touch(bundle);
    ++picked;
    EXPECT_FLOAT_EQ(wallet->GetMoney() - before, row.credit) << "credited at pickup";
    EXPECT_EQ(Label(bundle), "+" + FormatMoneys::FormatMoney(row.credit));
    EXPECT_FALSE(rateUs->IsReady) << "the prompt is asked for once";
    EXPECT_TRUE(bundle.GetComponent<CoinReward>()->Picked);
    EXPECT_EQ(sound->playCount(), plays + 1);
    EXPECT_EQ(sound->clip().name, "coin");
    EXPECT_EQ(Pulses(), picked);
    EXPECT_EQ(Load(world.prefs(), SavedKeys::FirstStart), 1);
    EXPECT_EQ(Load(world.prefs(), SavedKeys::OrderCounter), picked);
  }
  EXPECT_EQ(Label(Bundle(40)), "") << "an untouched bundle shows nothing yet";
}

// The second Touch comes without a Leave and the third after one, so neither a repeated entry nor
// a real return may pay again.
TEST_F(CoinPickupTest, ABundlePaysOnceHoweverThePlayerJittersOnItsEdge) {
  engine::GameObject& bundle = Bundle(40);
  Touch(bundle);
  Touch(bundle);
  Leave(bundle);
  Touch(bundle);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 40.0f);
  EXPECT_EQ(interactive->_orderCounter, 1);
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(sound->playCount(), 1u);
}

TEST_F(CoinPickupTest, ABundleWithoutAFlightIsPaidAndRemovedAtOnce) {
  // The false asks the fixture for a bundle without the flight component. Nothing would remove
  // such a bundle later, so the pickup has to do it.
  const engine::Ref<engine::GameObject> bundle = &Bundle(25, false);
  Touch(*bundle);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 25.0f);
  world.Frame(0.02f);
  EXPECT_FALSE(bundle) << "gone at the end of the pickup's frame";
}

TEST_F(CoinPickupTest, WalkingIntoABundlePicksItThroughThePhysicsStep) {
  const engine::Ref<engine::GameObject> bundle = &Bundle(30);
  // A frame with the player still away shows that lying near is not enough; the money comes only
  // after the move.
  world.Frame(0.02f);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 0.0f);
  player->transform().SetPosition(bundle->transform().position());
  world.Frame(0.02f);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 30.0f);
  // The flight takes about 2 s, or 40 of these frames. The bound of 100 keeps a bundle that is
  // never removed from hanging the test.
  for (int frame = 0; frame < 100 && bundle; ++frame) world.Frame(0.05f);
  EXPECT_FALSE(bundle) << "removed once its flight has ended";
}

TEST_F(CoinPickupTest, BadBundlesAreLeftLyingWithALogLine) {
  engine::GameObject& unpaid = world.scene().CreateObject("Unpaid");
  unpaid.SetTag(kCoinsTag);
  unpaid.AddComponent<engine::SphereCollider>().SetTrigger(true);
  Touch(unpaid);
  EXPECT_TRUE(Logged("coin bundle \"Unpaid\": no CoinReward; not picked"));
  world.scene().Destroy(wallet->gameObject());
  // Runs a frame so that the wallet's destruction has taken effect before the next touch. The
  // fixture's wallet pointer must not be used from here on.
  world.Frame(0.02f);
  engine::GameObject& bundle = Bundle(40);
  Touch(bundle);
  EXPECT_TRUE(Logged("the scene has no Wallet"));
  EXPECT_FALSE(bundle.GetComponent<CoinReward>()->Picked) << "its coins are not lost";
  EXPECT_EQ(interactive->_orderCounter, 0);
}

struct SixthBundleTest : CoinPickupTest {
  SixthBundleTest() : CoinPickupTest(5) {}
};

// The count is stored and acted upon only up to 6. The saved 5 keeps interstitials off at start,
// the next bundle stores 6 and turns them on, and bundles seven and eight raise only the count in
// memory.
TEST_F(SixthBundleTest, SavesSixAndAllowsInterstitialsAndTheSeventhChangesNothingInTheStore) {
  EXPECT_TRUE(Logged("CheckInterstitialAvailable-----False")) << "told the saved 5 at start";
  EXPECT_FALSE(ads->_interIsActive);
  Touch(Bundle(10));
  EXPECT_TRUE(Logged("ORDER_COUNTER_6"));
  EXPECT_TRUE(Logged("CheckInterstitialAvailable-----True"));
  EXPECT_TRUE(ads->_interIsActive);
  EXPECT_EQ(Load(world.prefs(), SavedKeys::OrderCounter), 6);

  // Works on a copy of the store and drops both money entries, since each bundle still pays and
  // would make the comparison fail.
  auto withoutMoney = [this] {
    engine::PreferenceMap entries = world.prefs().entries();
    entries.erase(std::string(SavedKeys::PlayerMoney.name));
    entries.erase(std::string(SavedKeys::PlayerForLevelMoney.name));
    return entries;
  };
  const engine::PreferenceMap before = withoutMoney();
  const std::size_t lines = world.log().lines().size();
  Touch(Bundle(10));
  Touch(Bundle(10));
  EXPECT_EQ(withoutMoney(), before);
  EXPECT_EQ(interactive->_orderCounter, 8) << "still counted in memory";
  EXPECT_EQ(world.log().lines().size(), lines) << "and neither reported nor checked";
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 30.0f);
}

// A count below 0 becomes 0 and one above 6 becomes 6, which also allows interstitials. The count
// is loaded while the world is built, so each row needs a world of its own.
TEST(SavedBundleCount, ADamagedCountIsBroughtIntoRangeWithALogLine) {
  struct Row {
    int saved;
    int counter;
    bool interstitials;
  };
  for (const Row row : {Row{-3, 0, false}, Row{99, 6, true}}) {
    CoinWorld coins(row.saved);
    EXPECT_EQ(coins.interactive->_orderCounter, row.counter) << row.saved;
    EXPECT_EQ(coins.ads->_interIsActive, row.interstitials) << row.saved;
    EXPECT_TRUE(coins.Logged("saved _orderCounter " + std::to_string(row.saved))) << row.saved;
  }
}

/// A manager that owns machine pads and counts the payment steps it hears of.
struct MachineLedger : engine::Component, IManagement {
  void Init() override {}
  void Buy(int) override { ++buys; }
  void BuyingProcess(int, int) override { ++steps; }
  // Claiming a type is what makes this manager responsible for it; the pads of PadWalkTest report
  // their payments here.
  bool Owns(InteractiveObjectType type) const override {
    return type == InteractiveObjectType::Machine;
  }
  int steps = 0;
  int buys = 0;
};

// Pad centres lie one unit apart, so the player touches only A at x = 9.5, both at 10.5 and only B
// at 11.5. Each pad costs 600 and takes 10 a step, which the 1000 in the wallet covers for every
// walk here.
struct PadWalkTest : CoinPickupTest {
  explicit PadWalkTest(bool worker = false) : CoinPickupTest(0, worker) {
    wallet->AddMoney(1000.0f);
    ledger = &world.scene().CreateObject("Machines").AddComponent<MachineLedger>();
    padA = &Pad("PadA", {10.0f, 0.0f, 0.0f});
    padB = &Pad("PadB", {11.0f, 0.0f, 0.0f});
    // Gives the pads and the manager a first frame while the player is still off the pads.
    world.Frame(0.02f);
  }
  UI_Button_Interactable& Pad(const char* name, glm::vec3 position) {
    engine::GameObject& object = world.scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>().SetTrigger(true);
    UI_Button_Interactable& pad = object.AddComponent<UI_Button_Interactable>();
    pad.SetPrice(600, 0);
    return pad;
  }
  /// Payment steps the manager heard of during one frame of five physics steps.
  int StepsInAFrame() {
    const int before = ledger->steps;
    world.Frame(0.1f);
    return ledger->steps - before;
  }

  MachineLedger* ledger = nullptr;
  UI_Button_Interactable* padA = nullptr;
  UI_Button_Interactable* padB = nullptr;
};

// Contact is noticed one step late in both directions. Entering costs the first of five steps, so
// two frames pay 4 + 5 = 9 times 10; after stepping away one more payment is made before the exit
// arrives.
TEST_F(PadWalkTest, ThePlayerPaysARealPadOncePerPhysicsStepWhileStandingOnIt) {
  EXPECT_EQ(StepsInAFrame(), 0);
  player->transform().SetPosition({9.5f, 0.0f, 0.0f});
  EXPECT_EQ(StepsInAFrame(), 4) << "entered at the first step, paying from the next";
  EXPECT_EQ(StepsInAFrame(), 5);
  EXPECT_FLOAT_EQ(padA->_price, 600.0f - 9 * 10.0f);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 1000.0f - 9 * 10.0f);
  player->transform().SetPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(StepsInAFrame(), 1) << "one step before the exit is seen";
  EXPECT_EQ(StepsInAFrame(), 0);
}

TEST_F(PadWalkTest, SteppingOffAnOverlappedPadKeepsPayingTheOneStoodOn) {
  player->transform().SetPosition({9.5f, 0.0f, 0.0f});
  StepsInAFrame();
  player->transform().SetPosition({10.5f, 0.0f, 0.0f});
  StepsInAFrame();
  // With both pads touched, the one entered last is paid.
  ASSERT_EQ(interactive->uiButtonInteractable.get(), padB);
  const float owedOnB = padB->_price;
  player->transform().SetPosition({11.5f, 0.0f, 0.0f});
  // The exit from A arrives while B is the current pad. Clearing the current pad on any exit would
  // stop the payments to B, and fewer than five steps would be counted.
  EXPECT_EQ(StepsInAFrame(), 5) << "leaving A is not leaving B";
  EXPECT_FLOAT_EQ(padB->_price, owedOnB - 50.0f);
}

// The button's Animator needs a controller that has the bool PropertyIn names; the pickup
// component sets it on entry and clears it on exit.
TEST_F(CoinPickupTest, AnInSceneButtonIsLitWhileThePlayerStandsInIt) {
  engine::GameObject& button = world.scene().CreateObject("Button");
  button.SetTag(kUiButtonInSceneTag);
  button.AddComponent<engine::BoxCollider>().SetTrigger(true);
  auto& animator = button.AddComponent<engine::Animator>();
  animator.SetController(BoolController(PlayerInteractive::PropertyIn));
  Touch(button);
  EXPECT_TRUE(animator.GetBool("in"));
  EXPECT_EQ(interactive->_viewInteractiveAnim.get(), &animator);
  Leave(button);
  EXPECT_FALSE(animator.GetBool("in"));
}

struct WorkerTest : PadWalkTest {
  WorkerTest() : PadWalkTest(true) {}
};

// The walker visits the bundle, the button and pad A in turn and then returns to the origin, so
// entries and exits both happen through physics. None of them may leave a trace in money, store,
// animator, pads or log.
TEST_F(WorkerTest, AWorkerWalkingThroughABundleAPadOrAButtonChangesNothing) {
  engine::GameObject& bundle = Bundle(40, true, {-5.0f, 0.0f, 0.0f});
  engine::GameObject& button = world.scene().CreateObject("Button");
  button.SetTag(kUiButtonInSceneTag);
  button.transform().SetPosition({0.0f, 0.0f, -5.0f});
  button.AddComponent<engine::BoxCollider>().SetTrigger(true);
  auto& animator = button.AddComponent<engine::Animator>();
  animator.SetController(BoolController(PlayerInteractive::PropertyIn));
  world.Frame(0.02f);
  // Counted after the first frame, so lines written at start are not held against the worker.
  const std::size_t lines = world.log().lines().size();
  for (const glm::vec3 at : {glm::vec3{-5.0f, 0.0f, 0.0f}, glm::vec3{0.0f, 0.0f, -5.0f},
                             glm::vec3{9.5f, 0.0f, 0.0f}, glm::vec3{0.0f, 0.0f, 0.0f}}) {
    player->transform().SetPosition(at);
    world.Frame(0.1f);
  }
  EXPECT_FALSE(bundle.GetComponent<CoinReward>()->Picked);
  EXPECT_FLOAT_EQ(wallet->GetMoney(), 1000.0f);
  EXPECT_FALSE(world.prefs().HasKey(SavedKeys::FirstStart.name));
  EXPECT_FALSE(animator.GetBool("in"));
  EXPECT_EQ(interactive->_viewInteractiveAnim.get(), nullptr);
  EXPECT_EQ(ledger->steps, 0);
  EXPECT_FLOAT_EQ(padA->_price, 600.0f);
  EXPECT_EQ(Pulses(), 0);
  EXPECT_EQ(world.log().lines().size(), lines);
}

}  // namespace
}  // namespace game
