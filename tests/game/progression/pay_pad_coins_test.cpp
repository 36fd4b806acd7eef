/*
 * Drives PayPadCoins on a production floor's pad and checks both the running component and its
 * static flight curve. The fixture hangs three inactive coins under the pad; paying through the
 * pad must switch them on within the curve's bounds, and the player leaving must switch them off
 * again. FlightPoint is then checked alone, without a world, at the start, middle and end of the
 * path.
 */
#include "game/progression/pay_pad_coins.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "tests/game/production/production_fixture.h"

namespace game {
namespace {

struct PayPadCoinsTest : ::testing::Test {
  // The component and the test hold the same three coins. They start inactive, so a coin found
  // active later was switched on during the test.
  PayPadCoinsTest() {
    pad = &floor.BuildPad(0);
    auto& shower = pad->gameObject().AddComponent<PayPadCoins>();
    shower.pad = pad;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& coin = floor.world.scene().CreateObject("Coin", &pad->transform());
      coin.SetActive(false);
      shower.coins.emplace_back(&coin);
      coins.push_back(&coin);
    }
  }
  /// Frames of one physics step each, the player paying one step in every frame.
  void PayFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      pad->Use();
      floor.world.Frame(floor.world.time().fixedDeltaTime());
    }
  }
  void IdleFor(float seconds) {
    const float step = floor.world.time().fixedDeltaTime();
    // Whole physics steps are run until their sum reaches the requested time, so the wait is
    // rounded up, not down.
    for (float t = 0.0f; t < seconds; t += step) floor.world.Frame(step);
  }

  ProductionFloor floor;
  UI_Button_Interactable* pad = nullptr;
  std::vector<engine::GameObject*> coins;
};

TEST_F(PayPadCoinsTest, CoinsFallApartIntoThePadWhilePaidAndVanishWhenThePlayerLeaves) {
  IdleFor(0.1f);
  for (const engine::GameObject* coin : coins) EXPECT_FALSE(coin->activeSelf()) << "nobody pays";
  pad->OnTriggerEnter(*floor.playerBody);
  PayFrames(10);
  for (const engine::GameObject* coin : coins) {
    ASSERT_TRUE(coin->activeSelf());
    const glm::vec3 at = coin->transform().localPosition();
    EXPECT_GE(at.y, PayPadCoins::kEndHeight - 1e-4f);
    EXPECT_LE(at.y, PayPadCoins::kStartHeight + 1e-4f);
    EXPECT_LE(glm::length(glm::vec2(at.x, at.z)), PayPadCoins::kArcWidth + 1e-4f);
  }
  EXPECT_NE(coins[0]->transform().localPosition(), coins[1]->transform().localPosition())
      << "the coins leave one after the other";
  pad->OnTriggerExit(*floor.playerBody);
  // The extra 0.05 s carries the wait past kPayingSeconds, so coins that linger for all of it
  // after the last payment are still off by the check.
  IdleFor(PayPadCoins::kPayingSeconds + 0.05f);
  for (const engine::GameObject* coin : coins) EXPECT_FALSE(coin->activeSelf());
}

TEST(PayPadCoinsFlight, LeavesFromAboveThePadAndLandsOnItsCentre) {
  for (const int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    const glm::vec3 start = PayPadCoins::FlightPoint(0.0f, index, 3);
    const glm::vec3 end = PayPadCoins::FlightPoint(1.0f, index, 3);
    EXPECT_NEAR(glm::distance(start, glm::vec3(0, PayPadCoins::kStartHeight, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(end, glm::vec3(0, PayPadCoins::kEndHeight, 0)), 0.0f, 1e-5f);
    EXPECT_GT(glm::length(glm::vec2(PayPadCoins::FlightPoint(0.5f, index, 3).x,
                                    PayPadCoins::FlightPoint(0.5f, index, 3).z)),
              0.0f)
        << "it swings out on the way";
  }
  EXPECT_EQ(PayPadCoins::FlightPoint(0.5f, 0, 0), PayPadCoins::FlightPoint(0.5f, 0, 1))
      << "no coins is one coin's path, not a division by zero";
}

}  // namespace
}  // namespace game
