/*
 * Checks buying and upgrading machines: prices on the pads, what is saved, and the effects on
 * levels, tutorial, truck, sounds and analytics. Tests act either through the pads, which take
 * money step by step, or by calling Buy and Upgrade directly, which skips payment. Restart tests
 * hand the first floor's saved entries to a second floor. The first still exists then, but a new
 * world resets the game's statics, so after that point the first is only read and the second is
 * the one driven.
 */
#include "game/production/machines_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/core/components_manager.h"
#include "game/core/game_balance.h"
#include "game/core/machines_level.h"
#include "game/core/saved_keys.h"
#include "tests/game/monetisation/analytics_reports.h"
#include "tests/game/production/production_fixture.h"

namespace game {
namespace {

// The level is the one the machine has now, counted from 0, so level 1 gives the price of going
// from "lvl 2" to "lvl 3".
int UpgradePriceAt(int machine, int level) {
  return GameBalance::IntPrice(GameBalance::UpgradeMachines[static_cast<std::size_t>(machine)],
                               level);
}

TEST(MachinesManager, AFreshGamePricesEveryPadAndShowsNoMachine) {
  ProductionFloor floor;
  // Written out rather than taken from GameBalance, so a change to the balance table or its
  // rounding shows up here.
  const int upgradePrices[] = {10, 10, 11};
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    EXPECT_FLOAT_EQ(floor.BuildPad(id)._price,
                    static_cast<float>(ProductionFloor::kBuildPrices[id]));
    EXPECT_EQ(floor.BuildPad(id)._id, id);
    EXPECT_EQ(floor.BuildPad(id).priceDisplayText->text,
              std::to_string(ProductionFloor::kBuildPrices[id]));
    EXPECT_FLOAT_EQ(floor.UpgradePad(id)._price, static_cast<float>(upgradePrices[id]));
    EXPECT_EQ(floor.UpgradePad(id)._id, id);
    EXPECT_FALSE(floor.Machine(id).MachineObject->activeSelf());
    EXPECT_TRUE(floor.Machine(id).UIButtonObject->activeSelf());
    EXPECT_EQ(floor.Machine(id).MachineCraftingComponent->levelDisplayText->text, "lvl 1");
  }
  EXPECT_EQ(floor.manager->GetLevel(), 0);
  EXPECT_EQ(ComponentsManager::MachinesManager<MachinesLevel>(), floor.manager)
      << "others read the level through the registry";
}

TEST(MachinesManager, AHalfPaidBuildAndAHalfPaidUpgradeResumeAfterARestart) {
  ProductionFloor first;
  // 120 / 60 is 2 a step, so 15 steps pay 30 and leave 90 for the second floor to find.
  first.Pay(first.BuildPad(0), 15);  // 2 a step
  first.BuildThroughPad(1);
  first.Pay(first.UpgradePad(1), 30);
  // The pad may hold a fraction, but the save keeps whole units, so the resumed price is compared
  // with the truncated one. The two asserts make sure the upgrade really is part paid.
  const int upgradeOwed = static_cast<int>(first.UpgradePad(1)._price);
  ASSERT_GT(upgradeOwed, 0);
  ASSERT_LT(upgradeOwed, 10);
  EXPECT_GT(first.coins->playCount(), 0u) << "payment steps chink";
  const float money = first.wallet->GetMoney();

  ProductionFloor second(first.Saved());
  EXPECT_FLOAT_EQ(second.BuildPad(0)._price, 90.0f);
  EXPECT_FLOAT_EQ(second.BuildPad(0)._tempUseMoney, 1.5f) << "a sixtieth of what is owed";
  EXPECT_FLOAT_EQ(second.UpgradePad(1)._price, static_cast<float>(upgradeOwed));
  EXPECT_TRUE(second.Machine(1).MachineObject->activeSelf());
  EXPECT_FALSE(second.Machine(1).UIButtonObject->activeSelf());
  EXPECT_EQ(second.manager->GetLevel(), 2);
  EXPECT_FLOAT_EQ(second.wallet->GetMoney(), money);

  second.Pay(second.BuildPad(0), 61);
  // Machine 0 sets the level to its index + 1, so it drops from the 2 that machine 1 had set.
  EXPECT_EQ(second.manager->GetLevel(), 1) << "the resumed pad completes the build";
  EXPECT_FLOAT_EQ(second.wallet->GetMoney(), money - 90.0f);
}

// The key must go, not become 0: a saved 0 means that the upgrade is paid in full, and the next
// start would offer the next level for nothing.
TEST(MachinesManager, CompletingAnUpgradeDeletesItsKeySoTheNextStartOffersTheNextLevel) {
  ProductionFloor first;
  first.BuildThroughPad(0);
  first.Pay(first.UpgradePad(0), 61);
  const std::string owedKey = SavedKeys::MachinesUpgradePrice.Of(0);
  EXPECT_FALSE(first.world.prefs().HasKey(owedKey));
  EXPECT_EQ(first.world.prefs().GetInt(SavedKeys::MachinesLevel.Of(0)), 1);
  EXPECT_EQ(first.Machine(0).UpgradePriceProcess, 0);
  EXPECT_FLOAT_EQ(first.UpgradePad(0)._price, static_cast<float>(UpgradePriceAt(0, 1)));
  const MachineCrafting& crafting = *first.Machine(0).MachineCraftingComponent;
  EXPECT_EQ(crafting._level, 1);
  EXPECT_EQ(crafting.levelDisplayText->text, "lvl 2");
  EXPECT_TRUE(first.Machine(0).MachineObject->GetComponent<engine::Animator>()->GetBool("Upgrade"));
  EXPECT_TRUE(first.Machine(0).UpgradeParticle->isPlaying());
  EXPECT_EQ(first.sounds->clip().name, "upgrade");
  EXPECT_EQ(LastReport(first.world),
            (Reported{"UPGRADE_Machines_id0", 2, "RaiseUpgradeEvent('Machines_id0',2,buy)"}))
      << "the new level + 1";

  ProductionFloor second(first.Saved());
  EXPECT_FLOAT_EQ(second.UpgradePad(0)._price, static_cast<float>(UpgradePriceAt(0, 1)));
  EXPECT_EQ(second.Machine(0).MachineCraftingComponent->levelDisplayText->text, "lvl 2");
  EXPECT_EQ(second.Machine(0).MachineCraftingComponent->ConveyorStep(), crafting.ConveyorStep());
}

// Leaving the pad here saves 0 owed while the level is still 0. The next start must tell this from
// a missing key, which means the full price; then a single step completes the upgrade, and the
// last 0.92 is never charged.
TEST(MachinesManager, AnUpgradePaidInFullButLeftBeforeItCompletedIsNotChargedAgain) {
  ProductionFloor first;
  first.BuildThroughPad(2);
  UI_Button_Interactable& pad = first.UpgradePad(2);
  ASSERT_FLOAT_EQ(pad._price, 11.0f);
  pad.OnTriggerEnter(*first.playerBody);
  while (pad._price > 1.0f) pad.Use();   // 55 steps of 11/60 leave 0.92: reported as 0
  pad.OnTriggerExit(*first.playerBody);  // before the step that would complete it
  ASSERT_EQ(first.world.prefs().GetInt(SavedKeys::MachinesUpgradePrice.Of(2)), 0);
  const float money = first.wallet->GetMoney();

  ProductionFloor second(first.Saved());
  EXPECT_FLOAT_EQ(second.UpgradePad(2)._price, 0.0f) << "not the whole 11 again";
  second.Pay(second.UpgradePad(2), 1);
  EXPECT_EQ(second.Machine(2).Level, 1);
  EXPECT_FLOAT_EQ(second.wallet->GetMoney(), money);
}

// The two levels follow different rules. The player level counts builds, while the machines level
// is the index of the latest build + 1, so buying 0, 2, 1 gives 1, 3, 2 and can go down. Upgrades
// and ignored purchases change neither.
TEST(MachinesManager, EveryBuildRaisesThePlayerLevelByOneAndSetsTheLevelFromItsIndex) {
  ProductionFloor floor;
  struct Step {
    const char* action;
    int id;
    int playerLevel;
    int machinesLevel;
  };
  const Step steps[] = {
      {"Buy", 0, 1, 1},     {"Buy", 2, 2, 3}, {"Upgrade", 0, 2, 3},
      {"Upgrade", 2, 2, 3}, {"Buy", 1, 3, 2}, {"Buy", 1, 3, 2},  // built already: ignored
      {"Buy", 7, 3, 2},                                          // no such machine
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.action) + " " + std::to_string(step.id));
    if (std::string(step.action) == "Buy") {
      floor.manager->Buy(step.id);
    } else {
      floor.manager->Upgrade(step.id);
    }
    EXPECT_EQ(floor.player->GetLevel(), step.playerLevel);
    EXPECT_EQ(floor.manager->GetLevel(), step.machinesLevel);
    EXPECT_EQ(Load(floor.world.prefs(), SavedKeys::MachineManagerLevel), step.machinesLevel);
  }
  // The build pads are only gone once a frame has run after the purchases.
  floor.world.Frame(floor.world.time().fixedDeltaTime());
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(floor.Machine(id).MachineObject->activeSelf());
    EXPECT_FALSE(floor.Machine(id).UIButtonObject) << "the build pad is gone";
    EXPECT_EQ(floor.world.prefs().GetInt(SavedKeys::Machines.Of(id)), 1);
  }
  // The purchase of machine 7 came last, so this also shows that it sent no event.
  EXPECT_EQ(LastReport(floor.world),
            (Reported{"UNLOCK_Machines_id1", 1, "RaiseUnlockEvent('Machines_id1',buy)"}));
}

// Machine 1's build moves step 11 on and machine 0's upgrade moves step 7 on. The other rows have
// the wrong step or the wrong machine and must leave the tutorial where it is.
TEST(MachinesManager, PurchasesReportToTheTutorialOnlyAsTheNextStep) {
  struct Case {
    int stepBefore;
    const char* action;
    int id;
    int stepAfter;
  };
  const Case cases[] = {
      {11, "Buy", 1, 12},   {5, "Buy", 1, 5},     {11, "Buy", 0, 11},
      {7, "Upgrade", 0, 8}, {3, "Upgrade", 0, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.action) + " at step " + std::to_string(row.stepBefore));
    // A new floor for each row, since a machine already built would make a later Buy do nothing.
    ProductionFloor floor({}, true);
    floor.tutorial->_stepID = row.stepBefore;
    if (std::string(row.action) == "Buy") {
      floor.manager->Buy(row.id);
    } else {
      floor.manager->Upgrade(row.id);
    }
    EXPECT_EQ(floor.tutorial->GetStepID(), row.stepAfter);
  }
}

// Adding 1 to INT_MAX is undefined for a signed int, so the level has to stop there, and the price
// is capped at the same value.
TEST(MachinesManager, AnUpgradeOfTheHighestSavedLevelHoldsThereWithAFinitePrice) {
  ProductionFloor floor({{SavedKeys::MachinesLevel.Of(1), INT_MAX}});
  floor.manager->Upgrade(1);
  EXPECT_EQ(floor.Machine(1).Level, INT_MAX) << "never saved wrapped to the lowest int";
  EXPECT_EQ(floor.world.prefs().GetInt(SavedKeys::MachinesLevel.Of(1)), INT_MAX);
  EXPECT_FLOAT_EQ(floor.UpgradePad(1)._price, static_cast<float>(INT_MAX));
}

// A float that holds a whole number counts as that price. One with a fraction is refused and the
// full price applies, because cutting 0.5 down to 0 would read as paid in full.
TEST(MachinesManager, PricesAnOlderWriterSavedAsFloatsAreReadByValueAndFractionsAreNotFree) {
  ProductionFloor floor({{SavedKeys::MachinesPrice.Of(1), 25.0f},
                         {SavedKeys::MachinesPrice.Of(2), 12.5f},
                         {SavedKeys::MachinesUpgradePrice.Of(0), 3.0f},
                         {SavedKeys::MachinesUpgradePrice.Of(1), 0.5f}});
  EXPECT_FLOAT_EQ(floor.BuildPad(1)._price, 25.0f);
  EXPECT_FLOAT_EQ(floor.BuildPad(2)._price, 150.0f) << "the scene's full price, not a free machine";
  EXPECT_FLOAT_EQ(floor.UpgradePad(0)._price, 3.0f);
  EXPECT_FLOAT_EQ(floor.UpgradePad(1)._price, 10.0f) << "the full price of the next level";
}

TEST(MachinesManager, AMachineBoughtNowPopsInWithItsSparkleAndSoundButOneLoadedStandsStill) {
  ProductionFloor first;
  // The fixture's controller only has the "Upgrade" trigger, so this one is put in before the
  // build to catch "Built".
  first.Machine(1).MachineObject->GetComponent<engine::Animator>()->SetController(
      TriggerController("Built"));
  first.BuildThroughPad(1);
  EXPECT_TRUE(first.Machine(1).MachineObject->GetComponent<engine::Animator>()->GetBool("Built"));
  EXPECT_TRUE(first.Machine(1).UpgradeParticle->isPlaying());
  EXPECT_EQ(first.sounds->clip().name, "upgrade");

  ProductionFloor second(first.Saved());
  EXPECT_TRUE(second.Machine(1).MachineObject->activeSelf());
  EXPECT_FALSE(second.Machine(1).UpgradeParticle->isPlaying());
  EXPECT_FALSE(second.sounds->isPlaying()) << "the save's machines were built long ago";
}

// The truck is called when machines equal extra modules + 1: 1 is 0 + 1, but 2 is not. The trigger
// stays set until reset, so it is cleared between the purchases to make the second check count.
TEST(MachinesManager, APurchaseCallsTheTruckWhenTheMachinesAreOneAboveTheSortingModules) {
  ProductionFloor floor;
  floor.manager->Buy(0);
  EXPECT_TRUE(floor.truck->GetBool("in")) << "1 machine, no extra module: a new mix at once";
  floor.truck->ResetTrigger("in");
  floor.manager->Buy(1);
  EXPECT_FALSE(floor.truck->GetBool("in")) << "2 machines, no extra module: nothing new";
}

// Negative levels are read as 0 and logged, so machine 1 offers the level 0 upgrade price of 10. A
// negative price differs: it means paid in full and gives 0, not the scene's 150.
TEST(MachinesManager, DamagedSavedLevelsReadAsZero) {
  engine::PreferenceMap saved;
  saved[std::string(SavedKeys::MachineManagerLevel.name)] = -2;
  saved[SavedKeys::MachinesLevel.Of(1)] = -5;
  saved[SavedKeys::MachinesPrice.Of(2)] = -8;  // a last step that took more than was owed
  ProductionFloor floor(saved);
  EXPECT_EQ(floor.manager->GetLevel(), 0);
  EXPECT_EQ(floor.Machine(1).Level, 0);
  EXPECT_FLOAT_EQ(floor.UpgradePad(1)._price, 10.0f);
  EXPECT_FLOAT_EQ(floor.BuildPad(2)._price, 0.0f) << "nothing is owed";
  EXPECT_TRUE(floor.world.log().Contains("saved Machines_Level1 -5 is outside"));
  EXPECT_TRUE(floor.world.log().Contains("saved Machine_Manager_Level -2 is outside"));
}

}  // namespace
}  // namespace game
