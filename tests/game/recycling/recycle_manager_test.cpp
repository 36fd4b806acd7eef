/*
 * Exercises RecycleManager through a SortingYard, which wires it to a recycle machine, wallet,
 * pads, crafting machines, truck and tutorial. Two separate progressions are covered: the upgrade
 * level, which sets the machine's recycleTimer, and the module level, which counts modules bought
 * beyond module 0. Persistence is tested by building a second yard from the first one's Saved()
 * preferences, so that yard sees just what was written to the store.
 */
#include "game/recycling/recycle_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "game/core/components_manager.h"
#include "game/core/saved_keys.h"
#include "tests/game/monetisation/analytics_reports.h"
#include "tests/game/recycling/sorting_fixture.h"

namespace game {
namespace {

TEST(RecycleManager, AFreshGameHasModuleZeroBuiltAndOnlyPaperBoxes) {
  SortingYard yard;
  EXPECT_TRUE(yard.Module(0).MachineObject->activeSelf());
  EXPECT_FALSE(yard.Module(0).UIButtonObject) << "module 0's pad is gone";
  EXPECT_EQ(yard.world.prefs().GetInt(SavedKeys::RecycleMachines.Of(0)), 1);
  for (int id = 1; id < 5; ++id) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(yard.Module(id).MachineObject->activeSelf());
    EXPECT_FLOAT_EQ(yard.Pad(id)._price, static_cast<float>(SortingYard::kPrices[id]));
    EXPECT_EQ(yard.Pad(id)._id, id);
    EXPECT_EQ(yard.Pad(id).priceDisplayText->text, std::to_string(SortingYard::kPrices[id]));
  }
  // Levels count from zero while the label counts from one, so level 0 shows as "lvl 1". Level 0
  // already covers module 0, which is why PaperBox is available before anything is bought.
  EXPECT_EQ(yard.manager->GetLevel(), 0);
  EXPECT_TRUE(yard.manager->ResourceAvailable(ResourceList::PaperBox));
  for (ResourceList other : {ResourceList::PlasticBox, ResourceList::ResinaBox,
                             ResourceList::MetalBox, ResourceList::Paper}) {
    EXPECT_FALSE(yard.manager->ResourceAvailable(other)) << static_cast<int>(other);
  }
  EXPECT_EQ(yard.manager->levelDisplayText->text, "lvl 1");
  EXPECT_EQ(yard.manager->priceDisplayText->text, "15");
  EXPECT_EQ(yard.manager->priceInUIDisplayText->text, "15");
  EXPECT_FALSE(yard.WindowShown());
}

TEST(RecycleManager, TheFirstBoxesOfTheTutorialComeFastThenAtTheLevelsPace) {
  struct Row {
    std::optional<int> tutorialStep;
    float timer;
  };
  // Only steps 0 and 1 get the 0.1 s timer; -1, 2 and a yard without a tutorial use the normal
  // pace of upgrade level 0.
  const Row rows[] = {{std::nullopt, 3.3f}, {-1, 3.3f}, {0, 0.1f}, {1, 0.1f}, {2, 3.3f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tutorialStep ? std::to_string(*row.tutorialStep) : "no tutorial");
    SortingYard yard({}, row.tutorialStep);
    EXPECT_FLOAT_EQ(yard.machine->recycleTimer, row.timer);
  }

  // Each upgrade level takes 0.1 s off the 3.3 s base, so level 4 gives 3.3 - 0.4 = 2.9. Three
  // boxes are queued and the loop below stops when one id is left, which is the moment two have
  // been finished. The loop has no frame limit, so a machine that stops recycling would hang the
  // test instead of failing it.
  SortingYard yard({{std::string(SavedKeys::RecycleManagerUpgradeLevel.name), 4}}, 0);
  for (int i = 0; i < 3; ++i) yard.machine->AddItemInMachine(0);
  while (yard.machine->recycleGarbageIDs().size() > 1) yard.world.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(yard.machine->recycleTimer, 2.9f) << "back to level 4's pace after two boxes";
}

TEST(RecycleManager, APaidUpgradeNeedsTheWholePriceAndRaisesTheLevelOnce) {
  struct Row {
    float money;
    int level;
    float moneyAfter;
    const char* label;
    const char* price;
    float timer;
  };
  // The rows stand just below the price of 15, exactly on it, and far above it. With 100 the
  // wallet could pay for the next level at 19 too, yet one call buys one level and leaves 85.
  const Row rows[] = {
      {14.9f, 0, 14.9f, "lvl 1", "15", 3.3f},
      {15.0f, 1, 0.0f, "lvl 2", "19", 3.2f},
      {100.0f, 1, 85.0f, "lvl 2", "19", 3.2f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.money);
    SortingYard yard({{std::string(SavedKeys::PlayerMoney.name), row.money}});
    yard.manager->ShowWindow();
    yard.manager->Upgrade();
    EXPECT_EQ(yard.manager->GetUpgradeLevel(), row.level);
    EXPECT_EQ(Load(yard.world.prefs(), SavedKeys::RecycleManagerUpgradeLevel), row.level);
    EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), row.moneyAfter);
    EXPECT_EQ(yard.manager->levelDisplayText->text, row.label);
    EXPECT_EQ(yard.manager->priceDisplayText->text, row.price);
    EXPECT_EQ(yard.manager->priceInUIDisplayText->text, row.price);
    EXPECT_FLOAT_EQ(yard.machine->recycleTimer, row.timer);
    EXPECT_TRUE(yard.WindowShown()) << "the window stays open";
  }

  // A fresh yard has 1000 in its wallet, enough for the first upgrade. The window is not opened
  // here, so Upgrade must work without it.
  SortingYard yard;
  yard.manager->Upgrade();
  // The fixture's SDK keeps only the offers.
  EXPECT_EQ(LastReport(yard.world), (Reported{"UPGRADE_Recycle_Machines", 2, std::nullopt}))
      << "the new level + 1";
  EXPECT_EQ(yard.sounds->clip().name, "upgrade");
  // The yard built from the save must come up at level 1 without a new purchase.
  EXPECT_EQ(SortingYard(yard.Saved()).manager->GetUpgradeLevel(), 1);
}

TEST(RecycleManager, AtTheHighestLevelTheWindowStaysShutAndNothingUpgrades) {
  // 26 is the last upgrade level: 3.3 - 26 * 0.1 = 0.7 s. Both the paid and the advertisement
  // upgrade must stop here, and ShowWindow must not post an offer for an upgrade that cannot be
  // given.
  SortingYard yard({{std::string(SavedKeys::RecycleManagerUpgradeLevel.name), 26}});
  EXPECT_FLOAT_EQ(yard.machine->recycleTimer, 0.7f);
  yard.manager->ShowWindow();
  EXPECT_FALSE(yard.manager->_isOpen);
  EXPECT_FALSE(yard.WindowShown());
  EXPECT_TRUE(yard.offers->empty());
  yard.manager->Upgrade();
  yard.manager->AdsUpgrade();
  EXPECT_EQ(yard.manager->GetUpgradeLevel(), 26);
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 1000.0f);
  EXPECT_FLOAT_EQ(yard.machine->recycleTimer, 0.7f);
  EXPECT_EQ(yard.manager->levelDisplayText->text, "lvl 27");
}

TEST(RecycleManager, TheWindowOpensForThePlayerOnlyAndOffersItsAdvertisement) {
  SortingYard yard;
  yard.volume->OnTriggerEnter(*yard.workerBody);
  EXPECT_FALSE(yard.WindowShown()) << "workers never open it";
  EXPECT_TRUE(yard.offers->empty());

  yard.volume->OnTriggerEnter(*yard.playerBody);
  EXPECT_TRUE(yard.manager->_isOpen);
  EXPECT_TRUE(yard.WindowShown());
  EXPECT_EQ(*yard.offers, std::vector<AdRewardType>{AdRewardType::upgrade_recycle});

  // Level 1 would cost 15 by the paid route; the unchanged 1000 shows that this route skips the
  // wallet.
  yard.manager->AdsUpgrade();
  EXPECT_EQ(yard.manager->GetUpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 1000.0f) << "a watched advertisement pays";
  yard.manager->CloseWindow();
  EXPECT_FALSE(yard.manager->_isOpen);
  EXPECT_FALSE(yard.WindowShown());
}

TEST(RecycleManager, EachModuleSuppliesTheMaterialOfItsNumberAndEveryOtherIdReadsAsAHundred) {
  // Id 5 is the first one past the last module, and the negative ids, down to INT_MIN, check that
  // the lower bound is tested as well as the upper.
  const std::pair<int, ResourceList> rows[] = {
      {0, ResourceList::PaperBox},    {1, ResourceList::PlasticBox}, {4, ResourceList::MetalBox},
      {5, ResourceList::Paper},       {7, ResourceList::Paper},      {-1, ResourceList::Paper},
      {INT_MIN, ResourceList::Paper},
  };
  for (const auto& [id, resource] : rows) {
    EXPECT_EQ(RecycleManager::GetResourceById(id), resource) << id;
  }
}

TEST(RecycleManager, BuyingAModuleHidesTheSignOfEveryMachineThatNeedsItsMaterial) {
  // Two machines share a material, so hiding just the first match would fail; the third needs
  // another material and must keep its sign.
  SortingYard yard({}, std::nullopt,
                   {ResourceList::ResinaBox, ResourceList::ResinaBox, ResourceList::PlasticBox});
  for (MachineCrafting* machine : yard.machines) {
    EXPECT_TRUE(machine->noMaterialSign->activeSelf()) << "no module supplies it yet";
  }

  // Buying out of order separates two rules. Signs follow the material of the module bought, so
  // the Resina signs go. ResourceAvailable follows the level, and level 1 covers ids 0 and 1, so
  // it reports Plastic and not Resina until a second module is bought.
  yard.manager->Buy(2);
  EXPECT_FALSE(yard.machines[0]->noMaterialSign->activeSelf());
  EXPECT_FALSE(yard.machines[1]->noMaterialSign->activeSelf());
  EXPECT_TRUE(yard.machines[2]->noMaterialSign->activeSelf()) << "it needs Plastic";
  EXPECT_TRUE(yard.Module(2).MachineObject->activeSelf());
  EXPECT_EQ(yard.manager->GetLevel(), 1) << "one module more, whichever";
  EXPECT_EQ(yard.machine->GetLevel(), 1);
  EXPECT_FALSE(yard.manager->ResourceAvailable(ResourceList::ResinaBox))
      << "modules count as bought in id order";
  EXPECT_TRUE(yard.manager->ResourceAvailable(ResourceList::PlasticBox));
  EXPECT_EQ(LastReport(yard.world), (Reported{"UNLOCK_Recycle_Machine_id2", 1, std::nullopt}));

  // Level is a plain count, so a repeated or unknown id must be turned away before it is raised;
  // otherwise these four calls would take it from 1 to 5.
  for (int again : {2, 0, 9, -1}) yard.manager->Buy(again);  // built, built, none, none
  EXPECT_EQ(yard.manager->GetLevel(), 1);
  yard.manager->Buy(1);
  EXPECT_EQ(yard.manager->GetLevel(), 2);
  EXPECT_TRUE(yard.manager->ResourceAvailable(ResourceList::ResinaBox));

  const engine::PreferenceMap saved = yard.Saved();
  EXPECT_FALSE(yard.Module(2).UIButtonObject) << "the pad is gone";
  // After the restart, modules 1 and 2 are restored by their own ids, not just by count. Their
  // machines lose the sign, while the one needing FabricBox keeps it because neither built module
  // supplies that.
  SortingYard next(saved, std::nullopt,
                   {ResourceList::ResinaBox, ResourceList::FabricBox, ResourceList::PlasticBox});
  EXPECT_EQ(next.manager->GetLevel(), 2);
  EXPECT_EQ(next.machine->GetLevel(), 2);
  EXPECT_TRUE(next.Module(1).MachineObject->activeSelf());
  EXPECT_TRUE(next.Module(2).MachineObject->activeSelf());
  EXPECT_FALSE(next.Module(3).MachineObject->activeSelf());
  EXPECT_FALSE(next.machines[0]->noMaterialSign->activeSelf());
  EXPECT_TRUE(next.machines[1]->noMaterialSign->activeSelf());
  EXPECT_FALSE(next.machines[2]->noMaterialSign->activeSelf());
}

TEST(RecycleManager, AModuleBoughtNowSpringsUpWithTheUpgradeSoundButOneLoadedStandsStill) {
  // Gives a module a child animator with a Built trigger. The controller has a single state and no
  // transitions, so nothing in it uses up the trigger before the test reads it. This has to be
  // called before Buy, which is what sets the trigger.
  const auto SorterOf = [](SortingYard& yard, int id) {
    engine::GameObject& sorter =
        yard.world.scene().CreateObject("Sorter", &yard.Module(id).MachineObject->transform());
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({.name = "Built", .kind = engine::ParameterKind::kTrigger});
    controller->states.emplace_back().name = "Idle";
    auto& animator = sorter.AddComponent<engine::Animator>();
    animator.SetController(controller);
    return &animator;
  };
  SortingYard yard;
  engine::Animator* built = SorterOf(yard, 1);
  yard.manager->Buy(1);
  EXPECT_TRUE(built->GetBool("Built"));
  EXPECT_EQ(yard.sounds->clip().name, "upgrade");

  SortingYard next(yard.Saved());
  EXPECT_TRUE(next.Module(1).MachineObject->activeSelf());
  EXPECT_FALSE(next.sounds->isPlaying()) << "the save's modules were built long ago";
}

TEST(RecycleManager, APurchaseCallsTheTruckAndTheTutorialAsTheirRulesSay) {
  // Two machines and tutorial step 10 are the starting state in which the first extra module both
  // calls the truck and moves the tutorial on.
  SortingYard yard({{std::string(SavedKeys::MachineManagerLevel.name), 2}}, 10);
  yard.manager->Buy(1);
  EXPECT_TRUE(yard.truck->GetBool("in")) << "2 machines, 1 extra module: a new mix at once";
  EXPECT_EQ(yard.tutorial->GetStepID(), 11);
  // The trigger is cleared by hand because it would otherwise still be set from the first purchase
  // and hide whether the second one calls the truck.
  yard.truck->ResetTrigger("in");
  yard.manager->Buy(2);
  EXPECT_FALSE(yard.truck->GetBool("in"));
  EXPECT_EQ(yard.tutorial->GetStepID(), 11);
}

TEST(RecycleManager, AHalfPaidModuleAsksForWhatIsStillOwedAfterARestart) {
  SortingYard first;
  // Twenty steps of 50/60 pay about 16.67 of 50, leaving 33.33, which is stored as the whole
  // number 33.
  first.Pay(first.Pad(1), 20);  // 50/60 a step
  const int owed = first.world.prefs().GetInt(SavedKeys::RecycleMachinesPrice.Of(1));
  EXPECT_EQ(owed, 33);
  EXPECT_EQ(first.Module(1).Price, 33);
  const float money = first.wallet->GetMoney();

  SortingYard second(first.Saved());
  EXPECT_FLOAT_EQ(second.Pad(1)._price, 33.0f);
  EXPECT_FLOAT_EQ(second.Pad(1)._tempUseMoney, 33.0f / 60.0f) << "a sixtieth of what is owed";
  EXPECT_FLOAT_EQ(second.wallet->GetMoney(), money);
  // At 33/60 = 0.55 a step the debt takes 60 steps, and one more is paid to get past the end. The
  // bounds below put the total charge above 32 and at most 33.
  second.Pay(second.Pad(1), 61);
  EXPECT_EQ(second.manager->GetLevel(), 1) << "the resumed pad completes the build";
  // What is owed, less the last unit, which a pad never charges.
  EXPECT_GE(second.wallet->GetMoney(), money - 33.0f);
  EXPECT_LT(second.wallet->GetMoney(), money - 32.0f);
}

TEST(RecycleManager, DamagedSavesAreLoggedAndReadAsTheNearestSoundValue) {
  // One value above its range and two below theirs: 40 comes down to the top level 26, while -2
  // and -7 come up to 0. Each correction must also leave a log line naming the key and the bad
  // value.
  SortingYard yard({{std::string(SavedKeys::RecycleManagerUpgradeLevel.name), 40},
                    {std::string(SavedKeys::RecycleManagerLevel.name), -2},
                    {SavedKeys::RecycleMachinesPrice.Of(3), -7}});
  EXPECT_EQ(yard.manager->GetUpgradeLevel(), 26);
  EXPECT_FLOAT_EQ(yard.machine->recycleTimer, 0.7f);
  EXPECT_EQ(yard.manager->GetLevel(), 0);
  EXPECT_FLOAT_EQ(yard.Pad(3)._price, 0.0f) << "nothing owed: the pad completes at its next step";
  EXPECT_TRUE(yard.world.log().Contains("saved RecycleManager_UpgradeLevel 40 is outside"));
  EXPECT_TRUE(yard.world.log().Contains("saved RecycleManager_Level -2 is outside"));
  EXPECT_TRUE(yard.world.log().Contains("saved Recycle_Machines_Price3 -7 is outside"));

  // A huge module level is kept as it is, not cut to the number of modules. Buying module 1 would
  // then add one to INT_MAX, which is undefined for a signed int, so the level has to stay where
  // it is.
  SortingYard huge({{std::string(SavedKeys::RecycleManagerLevel.name), INT_MAX}});
  EXPECT_TRUE(huge.manager->ResourceAvailable(ResourceList::MetalBox));
  EXPECT_TRUE(huge.manager->ResourceAvailable(ResourceList::Paper));
  huge.manager->Buy(1);
  EXPECT_EQ(huge.manager->GetLevel(), INT_MAX);
}

TEST(RecycleManager, PadsOfTypeRecycleReportHereThroughTheRegistry) {
  SortingYard yard;
  EXPECT_EQ(ComponentsManager::RecycleManager(), yard.manager);
  // Owns decides which pads the manager answers for; machine pads and machine upgrade pads must be
  // refused.
  EXPECT_TRUE(yard.manager->Owns(InteractiveObjectType::Recycle));
  EXPECT_FALSE(yard.manager->Owns(InteractiveObjectType::Machine));
  EXPECT_FALSE(yard.manager->Owns(InteractiveObjectType::MachineUpgrade));
}

}  // namespace
}  // namespace game
