#include "game/delivery/delivery_console.h"

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "tests/game/delivery/delivery_fixture.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

TEST(DeliveryConsole, StateListsTheBundlesLyingWithTheirValues) {
  CoinWorld coins;
  engine::Console console(coins.world);
  AddDeliveryConsole(console);
  EXPECT_EQ(console.State()["coins"], nlohmann::ordered_json::array()) << "none lying yet";
  coins.Bundle(40, true, {4.5f, 0.0f, -2.25f});
  engine::GameObject& picked = coins.Bundle(10, false, {1.0f, 0.0f, 1.0f});
  coins.Touch(picked);
  EXPECT_EQ(console.State()["coins"].dump(), R"([{"path":"Bundle","value":40,"x":4.5,"z":-2.25}])");
}

TEST(DeliveryConsole, AScenePlayerThatCannotPickBundlesAddsNoKey) {
  engine::World world(binwright::testing::QuietWorld());
  world.scene().CreateObject("Player").SetTag(kPlayerTag);
  engine::Console console(world);
  AddDeliveryConsole(console);
  EXPECT_FALSE(console.State().contains("coins"));
}

}  // namespace
}  // namespace game
