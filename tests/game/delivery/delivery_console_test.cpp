/*
 * Checks the JSON that the delivery console adds to the console's state, using worlds built in
 * code. One test covers the coin bundles on the ground, one a scene where the delivery keys must
 * be absent, and one the vehicle places before and after an order is finished. Each call to
 * `State()` gives a fresh snapshot, so the tests call it again after changing the world.
 */
#include "game/delivery/delivery_console.h"

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "game/progression/progression_console.h"
#include "tests/game/delivery/delivery_fixture.h"
#include "tests/game/delivery/orders_fixture.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

TEST(DeliveryConsole, StateListsTheBundlesLyingWithTheirValues) {
  CoinWorld coins;
  engine::Console console(coins.world);
  AddDeliveryConsole(console);
  EXPECT_EQ(console.State()["coins"], nlohmann::ordered_json::array()) << "none lying yet";
  coins.Bundle(40, true, {4.5f, 0.0f, -2.25f});
  // This bundle has no flight, and once touched it must be missing from the list although no frame
  // has run in between.
  engine::GameObject& picked = coins.Bundle(10, false, {1.0f, 0.0f, 1.0f});
  coins.Touch(picked);
  // 4.5 and -2.25 are exact in binary, so the dumped text has no rounding digits.
  EXPECT_EQ(console.State()["coins"].dump(), R"([{"path":"Bundle","value":40,"x":4.5,"z":-2.25}])");
}

TEST(DeliveryConsole, AScenePlayerThatCannotPickBundlesAddsNoKey) {
  engine::World world(binwright::testing::QuietWorld());
  world.scene().CreateObject("Player").SetTag(kPlayerTag);
  engine::Console console(world);
  AddDeliveryConsole(console);
  // `contains` is used because `[]` on a mutable JSON object would insert the missing key as null.
  EXPECT_FALSE(console.State().contains("coins"));
  EXPECT_FALSE(console.State().contains("vehicles"));
  EXPECT_FALSE(console.State().contains("orderCounter"));
}

TEST(DeliveryConsole, StateListsEveryVehiclePlaceWithItsOrderAndTheSavedCounter) {
  OrdersYard yard;
  engine::Console console(yard.world);
  AddProgressionConsole(console);
  AddDeliveryConsole(console);
  // Place 0's order is for two pieces of product 100 at 5 coins each, so two deliveries leave 0
  // remaining and a reward of 10.
  yard.Deliver(0, 2);
  nlohmann::ordered_json state = console.State();
  EXPECT_EQ(state["vehicles"].dump(),
            R"([{"id":0,"open":true,"state":"Finishing","product":100,"remaining":0,"total":2,)"
            R"("reward":10},{"id":1,"open":false,"state":"Locked","product":0,"remaining":0,)"
            R"("total":0,"reward":0}])");
  EXPECT_EQ(state["orderCounter"], 1);
  ASSERT_EQ(state["pads"].size(), 1u) << "place 0's pad is hidden with its locked sign";
  EXPECT_EQ(state["pads"][0]["type"], "Vehicle");
  EXPECT_EQ(state["pads"][0]["id"], 1);
  // Place k costs 600 x k, which gives 600 for place 1.
  EXPECT_EQ(state["pads"][0]["price"], 600.0);

  // With the gate on, the finished vehicle must end up open but without a next order.
  yard.gate->_isAdsActive = true;
  yard.StepFor(5.0f);
  EXPECT_EQ(console.State()["vehicles"][0]["state"], "OpenWithoutOrder");
}

}  // namespace
}  // namespace game
