/*
 * Pins the upgrade price rule: a base price multiplied by a growth factor once per level, computed
 * in float, with IntPrice cutting off the fraction. A table gives sample prices, and the other
 * tests cover float rounding, level zero and levels far out of range.
 */
#include "game/core/game_balance.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace game {
namespace {

// UserUpgrade[0] shows the rule: 7 grows by 1.5 a level to 10.5, 15.75 and 23.625, and the integer
// prices are 7, 10, 15 and 23, never rounded up.
TEST(GameBalance, PricesFollowTheBalanceSheet) {
  const struct {
    const char* row;
    UpgradeBalance balance;
    int level;
    float price;
    int truncated;
  } rows[] = {
      {"UserUpgrade[0]", GameBalance::UserUpgrade[0], 0, 7.0f, 7},
      {"UserUpgrade[0]", GameBalance::UserUpgrade[0], 1, 10.5f, 10},
      {"UserUpgrade[0]", GameBalance::UserUpgrade[0], 2, 15.75f, 15},
      {"UserUpgrade[0]", GameBalance::UserUpgrade[0], 3, 23.625f, 23},
      {"UpgradeRecycleMachine", GameBalance::UpgradeRecycleMachine, 0, 15.0f, 15},
      {"UpgradeRecycleMachine", GameBalance::UpgradeRecycleMachine, 1, 19.5f, 19},
      {"UpgradeRecycleMachine", GameBalance::UpgradeRecycleMachine, 2, 25.35f, 25},
      {"UpgradeMachines[0]", GameBalance::UpgradeMachines[0], 0, 10.0f, 10},
      {"UpgradeMachines[0]", GameBalance::UpgradeMachines[0], 1, 14.0f, 14},
      {"UpgradeMachines[0]", GameBalance::UpgradeMachines[0], 2, 19.6f, 19},
  };
  for (const auto& row : rows) {
    EXPECT_FLOAT_EQ(GameBalance::Price(row.balance, row.level), row.price)
        << row.row << " level " << row.level;
    EXPECT_EQ(GameBalance::IntPrice(row.balance, row.level), row.truncated)
        << row.row << " level " << row.level;
  }
}

TEST(GameBalance, SinglePrecisionProductTruncatesBelowTheRoundNumber) {
  // 25 x 1.4^2 is 49 on paper, but the float rule gives just under it, and integer users cut.
  const float price = GameBalance::Price(GameBalance::UpgradeMachines[5], 2);
  // Compared exactly, unlike the table: EXPECT_FLOAT_EQ would also accept 49, from which IntPrice
  // would give 48 only by luck.
  EXPECT_EQ(price, 48.999996f);
  EXPECT_LT(price, 49.0f);
  EXPECT_EQ(GameBalance::IntPrice(GameBalance::UpgradeMachines[5], 2), 48);
}

TEST(GameBalance, LevelZeroOfEveryRowCostsItsBasePrice) {
  for (const UpgradeBalance& row : GameBalance::UpgradeMachines) {
    EXPECT_EQ(GameBalance::Price(row, 0), static_cast<float>(row.BasePrice));
  }
  for (const UpgradeBalance& row : GameBalance::UserUpgrade) {
    EXPECT_EQ(GameBalance::IntPrice(row, 0), row.BasePrice);
  }
}

TEST(GameBalance, AbsurdLevelsSaturateInsteadOfOverflowing) {
  // At level 1000 the price is far beyond int, and converting such a float is undefined in C++, so
  // the result must be bounded first. At -1000 it is a tiny fraction that truncates to 0.
  EXPECT_EQ(GameBalance::IntPrice(GameBalance::UserUpgrade[0], 1000), INT_MAX);
  EXPECT_EQ(GameBalance::IntPrice(GameBalance::UserUpgrade[0], -1000), 0);
  for (const int level : {1000, INT_MAX}) {
    const float price = GameBalance::Price(GameBalance::UpgradeMachines[8], level);
    EXPECT_TRUE(std::isfinite(price)) << "level " << level << ": a pad could never be paid off";
    EXPECT_EQ(price, std::numeric_limits<float>::max());
  }
}

}  // namespace
}  // namespace game
