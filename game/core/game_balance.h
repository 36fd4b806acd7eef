#pragma once

#include <array>

namespace game {

/// One price curve: the price at level 0 and the factor it grows by per level.
struct UpgradeBalance {
  int BasePrice = 0;
  float BasePriceCoefficient = 1.0f;
};

/// Starting money and the price curves of every priced upgrade; fixed for the whole game.
class GameBalance {
 public:
  using UpgradeBalance = game::UpgradeBalance;

  GameBalance() = delete;

  static constexpr int InitialMoney = 20;
  static constexpr int InitialGem = 0;
  static constexpr UpgradeBalance PlayerLevelBase{10, 1.3f};
  /// The recycle machine's speed upgrade.
  static constexpr UpgradeBalance UpgradeRecycleMachine{15, 1.3f};
  static constexpr UpgradeBalance UpgradeRecycle{10, 1.2f};
  /// Indexed by a crafting machine's position in the machines manager's list.
  static constexpr std::array<UpgradeBalance, 9> UpgradeMachines{{{10, 1.4f},
                                                                  {10, 1.4f},
                                                                  {11, 1.4f},
                                                                  {12, 1.4f},
                                                                  {14, 1.4f},
                                                                  {25, 1.4f},
                                                                  {28, 1.4f},
                                                                  {35, 1.4f},
                                                                  {40, 1.4f}}};
  /// [0] carried-stack capacity, [1] walking speed.
  static constexpr std::array<UpgradeBalance, 2> UserUpgrade{{{7, 1.5f}, {5, 1.5f}}};

  /// The price of `row` at `level`: the power is taken in double and rounded to float before the
  /// float product, so that prices match the balance sheet to the last bit (25 x 1.4^2 gives
  /// 48.999996, not 49).
  static float Price(const UpgradeBalance& row, int level);
  /// `Price` truncated toward zero, as integer prices are; saturates instead of overflowing.
  static int IntPrice(const UpgradeBalance& row, int level);
};

}  // namespace game
