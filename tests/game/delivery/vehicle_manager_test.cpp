/*
 * Buys vehicle places through their pads and checks what survives a restart and which vehicles
 * still await goods. A restart is played by building a new OrdersYard from the Saved entries of
 * the last one. Payments lower the remaining price step by step and store it; once nothing is
 * owed, the place is stored as bought and its vehicle starts to order. The later tests feed in odd
 * saved values, unknown ids and an incomplete list of vehicles.
 */
#include "game/delivery/vehicle_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/saved_keys.h"
#include "game/delivery/vehicle_task.h"
#include "tests/game/delivery/orders_fixture.h"
#include "tests/game/monetisation/analytics_reports.h"

namespace game {
namespace {

using State = VehicleTask::State;

// Thirty steps of 10 bring the price from 600 to 300. After the restart the step is worked out
// afresh from what is owed, 300 / 60 = 5. Sixty steps pay the rest and the 61st finds nothing owed
// and completes the purchase, so the wallet ends at 9700 - 300 = 9400.
TEST(VehicleManager, AHalfPaidPlaceResumesAfterARestartAndOpensOncePaid) {
  OrdersYard first;
  first.Pay(first.Pad(1), 30);  // 10 a step
  EXPECT_EQ(first.Vehicle(1).priceToUnlock, 300);
  EXPECT_EQ(first.world.prefs().GetInt(SavedKeys::VehiclePlacePrice.Of(1)), 300);
  EXPECT_FLOAT_EQ(first.wallet->GetMoney(), 9700.0f);

  OrdersYard second({.saved = first.Saved()});
  EXPECT_EQ(second.Vehicle(1).GetState(), State::Locked);
  EXPECT_EQ(second.Vehicle(1).priceToUnlock, 300);
  EXPECT_FLOAT_EQ(second.Pad(1)._price, 300.0f);
  EXPECT_FLOAT_EQ(second.Pad(1)._tempUseMoney, 5.0f) << "a sixtieth of what is owed";
  EXPECT_EQ(second.Pad(1).priceDisplayText->text, "300");
  second.Pay(second.Pad(1), 61);
  EXPECT_FLOAT_EQ(second.wallet->GetMoney(), 9400.0f);
  EXPECT_EQ(second.Vehicle(1).GetState(), State::Ordering) << "outside the tutorial it orders";
  EXPECT_FALSE(second.Vehicle(1).unlockUIObject->activeSelf()) << "and its pad is hidden";
  EXPECT_EQ(second.world.prefs().GetInt(SavedKeys::VehiclePlace.Of(1)), 1);
  EXPECT_EQ(LastReport(second.world),
            (Reported{"UNLOCK_Truck_id1", 1, "RaiseUnlockEvent('Truck_id1',buy)"}));

  OrdersYard third({.saved = second.Saved()});
  EXPECT_EQ(third.Vehicle(1).GetState(), State::Ordering) << "bought for good";
}

// The -4 is raised to 0 on loading. The pad still needs one payment step to finish the purchase,
// and that step takes no money.
TEST(VehicleManager, ARemainderBelowZeroOwesNothingAndCompletesAtTheNextStep) {
  OrdersYard yard({.saved = {{SavedKeys::VehiclePlacePrice.Of(1), -4}}});
  EXPECT_EQ(yard.Vehicle(1).priceToUnlock, 0);
  yard.Pay(yard.Pad(1), 1);
  EXPECT_EQ(yard.Vehicle(1).GetState(), State::Ordering);
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 10000.0f);
}

// A whole float such as 250.0 counts as the int 250. With 250.5 no whole price can be read, so
// place 1 falls back to its scene price.
TEST(VehicleManager, ARemainderSavedAsAFloatIsReadByValueAndAFractionKeepsTheScenePrice) {
  struct Row {
    float saved;
    int owed;
  };
  for (const Row row : {Row{250.0f, 250}, Row{250.5f, OrdersYard::kPlacePrice}}) {
    SCOPED_TRACE(row.saved);
    OrdersYard yard({.saved = {{SavedKeys::VehiclePlacePrice.Of(1), row.saved}}});
    EXPECT_EQ(yard.Vehicle(1).priceToUnlock, row.owed);
  }
}

TEST(VehicleManager, PurchasesForAnIdNoPlaceHasChangeNothing) {
  OrdersYard yard;
  yard.manager->BuyingProcess(7, 5);
  yard.manager->Buy(7);
  EXPECT_FALSE(yard.world.prefs().HasKey(SavedKeys::VehiclePlacePrice.Of(7)));
  EXPECT_FALSE(yard.world.prefs().HasKey(SavedKeys::VehiclePlace.Of(7)));
  EXPECT_EQ(LastReport(yard.world), std::nullopt);
  EXPECT_EQ(yard.Vehicle(1).GetState(), State::Locked);
}

// With the gate on, opened vehicles wait for TaskStart, which lets the test choose when each order
// begins.
TEST(VehicleManager, OnlyVehiclesStillMissingPiecesAreAwaited) {
  OrdersYard yard({.places = 3, .gateOn = true});
  EXPECT_TRUE(yard.manager->GetAwaitingTasks().empty()) << "no order, the rest locked";
  yard.Vehicle(0).TaskStart();
  EXPECT_EQ(yard.manager->GetAwaitingTasks(), (std::vector<int>{0}));
  yard.manager->Buy(2);
  yard.Vehicle(2).TaskStart();
  EXPECT_EQ(yard.manager->GetAwaitingTasks(), (std::vector<int>{0, 0})) << "one entry each";
  // One piece too many leaves the remainder at -1. Such a vehicle is finished, so only remainders
  // above 0 may count as awaiting.
  yard.Deliver(0, yard.Vehicle(0).ProductValue + 1);
  EXPECT_EQ(yard.manager->GetAwaitingTasks(), (std::vector<int>{0})) << "full, then refusing";
  EXPECT_EQ(ComponentsManager::VehicleManager(), yard.manager) << "found through the registry";
}

TEST(VehicleManager, ASceneWithoutTheCoinTemplateOrWithRepeatedIdsSaysSo) {
  OrdersYard yard({.places = 0});
  engine::Scene& scene = yard.world.scene();
  engine::GameObject& object = scene.CreateObject("Bad");
  // Kept inactive until the list is filled, so the checks made on activation see the repeated
  // vehicle and the empty entry.
  object.SetActive(false);
  VehicleManager& bad = object.AddComponent<VehicleManager>();
  VehicleTask& twin = scene.CreateObject("Twin").AddComponent<VehicleTask>();
  bad.vehicles = {&twin, &twin, nullptr};
  object.SetActive(true);
  EXPECT_TRUE(
      yard.Logged("VehicleManager has no coin bundle template with a CoinReward, vehicle "
                  "in every entry of its list"));
  EXPECT_TRUE(yard.Logged("two vehicle places have ID 0"));
  // The list still holds a null entry here, which the query has to step over.
  EXPECT_TRUE(bad.GetAwaitingTasks().empty());
}

}  // namespace
}  // namespace game
