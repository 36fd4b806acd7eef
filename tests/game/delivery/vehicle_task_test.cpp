/*
 * Follows a vehicle place through its states: Locked, open without an order, Ordering, Finishing,
 * and back to a new order. AddItem counts pieces down, and the one that completes the order starts
 * an end routine that drops a coin bundle after 0.7 s and draws the next order 4 s later. Most
 * tests deliver pieces by hand and then step the clock to a moment just before or after one of
 * those times. With the gate on or the tutorial unfinished, an open vehicle draws no order by
 * itself and waits for TaskStart.
 */
#include "game/delivery/vehicle_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/products_database.h"
#include "game/core/saved_keys.h"
#include "game/delivery/ui_task_item.h"
#include "game/player/player_bag.h"
#include "game/recycling/box_factory.h"
#include "game/recycling/recycle_item.h"
#include "tests/game/delivery/orders_fixture.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {
namespace {

using State = VehicleTask::State;

// Counts the active body variants; a vehicle with an order must show exactly one.
int LooksShown(const VehicleTask& vehicle) {
  int shown = 0;
  for (const auto& look : vehicle.carsMesh) shown += look->activeSelf() ? 1 : 0;
  return shown;
}

// Place 2 opens from its saved key although place 1 is still locked, so places do not depend on
// their neighbours. Prices are 600 × id: 0, 600 and 1200.
TEST(VehicleTask, PlaceZeroOpensAtStartAndAnotherOnlyWithItsSavedKey) {
  OrdersYard yard({.saved = {{SavedKeys::VehiclePlace.Of(2), 1}}, .places = 3});
  struct Row {
    int id;
    State state;
  };
  for (const Row row : {Row{0, State::Ordering}, Row{1, State::Locked}, Row{2, State::Ordering}}) {
    SCOPED_TRACE(row.id);
    const VehicleTask& vehicle = yard.Vehicle(row.id);
    const bool open = row.state != State::Locked;
    EXPECT_EQ(vehicle.GetState(), row.state);
    EXPECT_EQ(vehicle.unlockUIObject->activeSelf(), !open);
    EXPECT_EQ(vehicle.carInnerObject->activeSelf(), open);
    EXPECT_EQ(yard.In(row.id), open) << "an open vehicle drives in with its order";
    EXPECT_FLOAT_EQ(yard.Pad(row.id)._price, static_cast<float>(OrdersYard::kPlacePrice * row.id))
        << "every pad is priced";
    EXPECT_EQ(yard.Pad(row.id)._id, row.id);
  }
  EXPECT_FLOAT_EQ(yard.Pad(1)._tempUseMoney, 10.0f) << "600 at 10 a step";
  EXPECT_EQ(yard.Entries(), 2u) << "one order entry per open vehicle";
}

// The same order has to appear on the vehicle's own sign and in the shared list. The reward is
// fixed when the order is drawn: 2 pieces × 5 coins = 10.
TEST(VehicleTask, AnOrderShowsItsProductAndAmountOnTheSignAndInTheOrderList) {
  OrdersYard yard;
  const VehicleTask& vehicle = yard.Vehicle(0);
  EXPECT_EQ(vehicle.ProductID, 100);
  EXPECT_EQ(vehicle.MachineId, 0);
  EXPECT_EQ(vehicle.ProductValue, 2) << "the first order of a new counter";
  EXPECT_EQ(vehicle.RemainingValue(), 2);
  EXPECT_EQ(vehicle._rewardCoins, 10) << "5 coins a piece";
  EXPECT_EQ(vehicle.productIconImage->sprite, "icon0");
  EXPECT_EQ(vehicle.productValueDisplayText->text, "2");
  EXPECT_EQ(LooksShown(vehicle), 1);
  ASSERT_TRUE(vehicle._uiTaskItem);
  EXPECT_EQ(vehicle._uiTransform->transform().parent(), &yard.orderList->transform());
  EXPECT_EQ(vehicle._uiTransform->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(vehicle._uiTaskItem->icon->sprite, "icon0");
  EXPECT_EQ(vehicle._uiTaskItem->amountDisplayText->text, "2");
}

// AddItem returns what is left after the piece, and a negative result means the piece was refused.
// The return value keeps falling with each refusal while both labels stay at 0.
TEST(VehicleTask, AnOrderOfThreeRefusesTheFourthPieceOnceAndEndsOnce) {
  OrdersYard yard({.places = 1});
  VehicleTask& vehicle = yard.Vehicle(0);
  // productValue is what is still missing and ProductValue what was ordered. Both are set, since
  // the drawn order asks for only 2.
  vehicle.productValue = vehicle.ProductValue = 3;
  struct Row {
    int left;
    State state;
    const char* label;
  };
  const Row rows[] = {{2, State::Ordering, "2"},
                      {1, State::Ordering, "1"},
                      {0, State::Finishing, "0"},
                      {-1, State::Finishing, "0"},  // refused: the carrier keeps it
                      {-2, State::Finishing, "0"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.left);
    EXPECT_EQ(vehicle.AddItem(), row.left);
    EXPECT_EQ(vehicle.GetState(), row.state);
    EXPECT_EQ(vehicle.productValueDisplayText->text, row.label);
    EXPECT_EQ(vehicle._uiTaskItem->amountDisplayText->text, row.label);
  }
  // Two seconds reach past the bundle at 0.7 s but not the next order at 4.7 s, so a second end
  // routine would show up as more coins or another bundle.
  yard.StepFor(2.0f);
  EXPECT_EQ(yard.Bundles().size(), 1u) << "one end routine, one bundle";
}

// The steps bracket both delays: 0.66 s and 0.72 s lie around the drop at 0.7 s, and 4.62 s and
// 4.82 s around the new order at 4.7 s.
TEST(VehicleTask, TheBundleLandsAfterPointSevenSecondsAndTheNextOrderFourSecondsLater) {
  OrdersYard yard({.places = 1});
  VehicleTask& vehicle = yard.Vehicle(0);
  ASSERT_EQ(yard.Deliver(0, 2), 0);
  yard.StepFor(0.66f);
  EXPECT_TRUE(yard.Bundles().empty());
  EXPECT_TRUE(yard.In(0));
  yard.StepFor(0.06f);
  ASSERT_EQ(yard.Bundles().size(), 1u);
  CoinReward& bundle = *yard.Bundles()[0];
  EXPECT_EQ(bundle.RewardValue, 10);
  // The landing point is scattered around coinPoint in x and z only, so the test checks bounds
  // there and an exact height.
  const glm::vec3 off = bundle.transform().position() - vehicle.coinPoint->transform().position();
  EXPECT_LE(std::abs(off.x), VehicleTask::kCoinSpreadX);
  EXPECT_FLOAT_EQ(off.y, 0.0f);
  EXPECT_LE(std::abs(off.z), VehicleTask::kCoinSpreadZ);
  EXPECT_EQ(bundle.transform().parent(), nullptr) << "at the scene's top level";
  EXPECT_FALSE(yard.In(0)) << "it drives out";
  EXPECT_EQ(yard.Entries(), 0u) << "its order entry is gone";
  EXPECT_EQ(vehicle.GetState(), State::Finishing);

  yard.StepFor(3.9f);
  EXPECT_EQ(vehicle.GetState(), State::Finishing) << "the pause runs 4 s";
  EXPECT_EQ(yard.quest->_indexValue, 1);
  yard.StepFor(0.2f);
  EXPECT_EQ(vehicle.GetState(), State::Ordering);
  EXPECT_EQ(yard.quest->_indexValue, 2) << "a new order was drawn";
  EXPECT_TRUE(yard.In(0));
  EXPECT_EQ(yard.Entries(), 1u);
  EXPECT_EQ(yard.Bundles().size(), 1u) << "the bundle outlives its order";
}

TEST(VehicleTask, OrdersFilledWhileTheirBundleLiesAddToItAndAPickedOneIsNotTopped) {
  OrdersYard yard({.places = 1});
  VehicleTask& vehicle = yard.Vehicle(0);
  int paid = 0;
  for (int order = 0; order < 3; ++order) {
    // Read before delivering, because the next order, drawn within the 4.8 s below, overwrites the
    // reward.
    paid += vehicle._rewardCoins;
    ASSERT_EQ(yard.Deliver(0, vehicle.ProductValue), 0);
    yard.StepFor(4.8f);
    ASSERT_EQ(vehicle.GetState(), State::Ordering) << "order " << order;
  }
  ASSERT_EQ(yard.Bundles().size(), 1u) << "one bundle lies, however many orders it holds";
  EXPECT_EQ(yard.Bundles()[0]->RewardValue, paid);

  // Marks the bundle as a pickup would. Its value has been paid by then, so coins added now would
  // be lost; the next order must start a bundle of its own.
  yard.Bundles()[0]->Picked = true;  // flying to the player: it pays what it held
  const int next = vehicle._rewardCoins;
  ASSERT_EQ(yard.Deliver(0, vehicle.ProductValue), 0);
  yard.StepFor(0.8f);
  ASSERT_EQ(yard.Bundles().size(), 2u);
  EXPECT_EQ(yard.Bundles()[0]->RewardValue, paid);
  EXPECT_EQ(yard.Bundles()[1]->RewardValue, next) << "a new bundle for the next order";
}

// The three moments are one of two pieces delivered, full but before the drop at 0.7 s, and after
// the drop but before the order at 4.7 s. A Buy that restarted the order in any of them would move
// the counter, the remainder or the list entries.
TEST(VehicleTask, BuyDuringAnOrderOrItsEndLeavesTheOrderAsItIs) {
  struct Moment {
    const char* name;
    int delivered;
    float after;
  };
  const Moment moments[] = {
      {"ordering", 1, 0.0f}, {"before paying", 2, 0.3f}, {"paid, before the next", 2, 2.0f}};
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    OrdersYard yard({.places = 1});
    VehicleTask& vehicle = yard.Vehicle(0);
    yard.Deliver(0, moment.delivered);
    yard.StepFor(moment.after);
    const State state = vehicle.GetState();
    const int remaining = vehicle.RemainingValue();
    const int reward = vehicle._rewardCoins;
    const std::size_t entries = yard.Entries();
    vehicle.Buy();
    EXPECT_EQ(vehicle.GetState(), state);
    EXPECT_EQ(vehicle.RemainingValue(), remaining);
    EXPECT_EQ(vehicle._rewardCoins, reward);
    EXPECT_EQ(yard.Entries(), entries);
    EXPECT_EQ(yard.quest->_indexValue, 1) << "no order drawn";
  }
}

// The first order is cut to one piece and its reward follows, 1 × 5 = 5. When it has ended, the
// vehicle goes back to waiting instead of drawing again, so each tutorial order needs its own
// TaskStart.
TEST(VehicleTask, DuringTheTutorialOrdersWaitForTheTutorialAndTheFirstAsksForOnePiece) {
  OrdersYard yard({.places = 2, .tutorialFinished = false, .gateOn = true});
  VehicleTask& vehicle = yard.Vehicle(0);
  EXPECT_EQ(vehicle.GetState(), State::OpenWithoutOrder);
  EXPECT_TRUE(vehicle.carInnerObject->activeSelf());
  EXPECT_FALSE(yard.In(0));
  EXPECT_EQ(yard.Entries(), 0u);
  yard.manager->Buy(1);
  EXPECT_EQ(yard.Vehicle(1).GetState(), State::OpenWithoutOrder) << "bought, but no order";

  vehicle.TaskStart();  // the tutorial's step 5
  EXPECT_EQ(vehicle.ProductValue, 1);
  EXPECT_EQ(vehicle._rewardCoins, 5);
  EXPECT_EQ(yard.Deliver(0, 1), 0);
  yard.StepFor(0.72f);
  ASSERT_EQ(yard.Bundles().size(), 1u);
  EXPECT_EQ(yard.Bundles()[0]->RewardValue, 5);
  // Together with the 0.72 s above this passes 4.7 s, when a vehicle outside the tutorial would
  // have ordered again.
  yard.StepFor(4.5f);
  EXPECT_EQ(vehicle.GetState(), State::OpenWithoutOrder) << "it waits in the bay";
  EXPECT_EQ(yard.Entries(), 0u);

  vehicle.TaskStart();  // the tutorial's step 13
  // _values keeps the amount as drawn, which the first tutorial order replaced by 1.
  EXPECT_EQ(vehicle.ProductValue, vehicle._values.amount) << "only the first order is single";
}

// Both an open vehicle without an order and a locked one refuse. Six seconds would be long enough
// for a wrongly started end routine to drop its coins and go on.
TEST(VehicleTask, APieceOfferedWithoutAnOrderIsRefusedAndNothingPaysOrDrivesOut) {
  OrdersYard yard({.places = 2, .gateOn = true});
  for (const int id : {0, 1}) {
    SCOPED_TRACE(id);
    EXPECT_LT(yard.Vehicle(id).AddItem(), 0);
  }
  yard.StepFor(6.0f);
  EXPECT_TRUE(yard.Bundles().empty());
  EXPECT_EQ(yard.Vehicle(0).GetState(), State::OpenWithoutOrder);
  EXPECT_EQ(yard.Vehicle(1).GetState(), State::Locked);
  yard.Vehicle(0).TaskStart();
  // The earlier refusal must not be carried over into the remainder of the new order.
  EXPECT_EQ(yard.Vehicle(0).RemainingValue(), yard.Vehicle(0).ProductValue)
      << "a new order starts afresh";
}

// Two pieces at the largest int price do not fit into 32 bits, so the reward holds at the limit.
// The remainder likewise stops at the smallest int, where one more subtraction would overflow.
TEST(VehicleTask, AHugeCataloguePricePaysTheIntLimitAndRefusalsAtTheBottomHoldThere) {
  OrdersYard yard({.places = 1, .gateOn = true});
  for (ProductItem& item : ComponentsManager::ProductsDatabase()->productItems) {
    item.Price = std::numeric_limits<int>::max();
  }
  VehicleTask& vehicle = yard.Vehicle(0);
  vehicle.TaskStart();
  EXPECT_EQ(vehicle._rewardCoins, std::numeric_limits<std::int32_t>::max());
  vehicle.productValue = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(vehicle.AddItem(), std::numeric_limits<std::int32_t>::min()) << "refused, not wrapped";
}

// An unknown product has no price, so the reward is 0. The order still runs its normal course and
// the bundle carries that 0.
TEST(VehicleTask, AProductTheCatalogueLacksPaysNothingButStillLeavesABundle) {
  OrdersYard yard({.places = 1, .gateOn = true});
  ComponentsManager::ProductsDatabase()->productItems.clear();
  VehicleTask& vehicle = yard.Vehicle(0);
  vehicle.TaskStart();
  EXPECT_EQ(vehicle._rewardCoins, 0);
  yard.Deliver(0, vehicle.ProductValue);
  yard.StepFor(0.72f);
  ASSERT_EQ(yard.Bundles().size(), 1u);
  EXPECT_EQ(yard.Bundles()[0]->RewardValue, 0);
}

TEST(VehicleTask, AVehiclePlaceWithNothingSetSaysWhatIsMissingAndStillTakesOrders) {
  OrdersYard yard({.places = 0});
  engine::GameObject& bare = yard.world.scene().CreateObject("Bare");
  VehicleTask& vehicle = bare.AddComponent<VehicleTask>();
  vehicle.ID = 4;
  // The report on missing parts comes when the component starts, so a frame has to pass before the
  // log is read.
  yard.world.Frame(0.02f);
  EXPECT_TRUE(
      yard.Logged("vehicle place 4 has no locked sign, vehicle body, looks, sign icon, "
                  "sign label, coin point, load point, pay pad, Animator on its object"));
  EXPECT_EQ(vehicle.GetState(), State::Locked);
  vehicle.Buy();
  EXPECT_EQ(vehicle.GetState(), State::Ordering);
  EXPECT_EQ(&vehicle.GetLoadPoint(), &bare.transform()) << "pieces go to the vehicle itself";
  // ProductValue keeps the ordered amount while pieces arrive, so it can serve as the loop's
  // limit.
  for (int i = 0; i < vehicle.ProductValue; ++i) vehicle.AddItem();
  yard.StepFor(0.72f);
  EXPECT_EQ(yard.Bundles().size(), 1u) << "dropped at the vehicle";
}

TEST(VehicleTask, APlayersStackLoadsItThroughItsTaggedTriggerVolumeUntilTheOrderIsFull) {
  OrdersYard yard({.places = 1});
  // The carrier starts far from the vehicle, so nothing is handed over while the boxes are being
  // stacked.
  PlayerBag& bag = RecyclingWorld::MakeCarrier(yard.world.scene(), "Carrier", {0.0f, 0.0f, -30.0f});
  yard.world.Frame(0.02f);
  // The stack holds one matching box more than the order of 2, plus one of another product, so
  // both reasons for keeping a box are covered.
  for (int i = 0; i < 3; ++i) bag.AddRecycleItem(*MakeBox(yard.world, 100, "test"));
  bag.AddRecycleItem(*MakeBox(yard.world, 200, "test"));
  VehicleTask& vehicle = yard.Vehicle(0);
  ASSERT_EQ(vehicle.RemainingValue(), 2);

  // Moving onto the vehicle's body starts the hand-over through the trigger. Two boxes bring the
  // remainder to 0 and the third offer to -1, which tells the bag to stop; 4 - 2 = 2 boxes stay.
  bag.transform().SetPosition(vehicle.carInnerObject->transform().position());
  yard.StepFor(0.7f);
  EXPECT_EQ(vehicle.RemainingValue(), -1) << "two taken, the third refused";
  EXPECT_FALSE(bag._isTaskWork) << "the refusal ends the hand-over";
  ASSERT_EQ(bag.recycleItem.size(), 2u) << "one 100 and the 200 stay carried";
  EXPECT_EQ(vehicle.GetState(), VehicleTask::State::Finishing);
  EXPECT_EQ(vehicle.loadPoint->transform().childCount(), 0u) << "loaded boxes flew in and went";
  // The extra half second takes the end routine past its 0.7 s delay, so the 10 coins for the two
  // pieces are lying there.
  yard.StepFor(0.5f);
  ASSERT_EQ(yard.Bundles().size(), 1u);
  EXPECT_EQ(yard.Bundles()[0]->RewardValue, 10);
}

}  // namespace
}  // namespace game
