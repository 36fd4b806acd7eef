#include "game/core/game_balance.h"

#include <cmath>
#include <limits>

namespace game {

float GameBalance::Price(const UpgradeBalance& row, int level) {
  const double power =
      std::pow(static_cast<double>(row.BasePriceCoefficient), static_cast<double>(level));
  const float rounded = static_cast<float>(power);
  return static_cast<float>(row.BasePrice) * rounded;
}

int GameBalance::IntPrice(const UpgradeBalance& row, int level) {
  const float price = Price(row, level);
  // A very high level must not turn a price into undefined behaviour; cap it instead.
  if (std::isnan(price)) return 0;
  if (price >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (price <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(price);
}

}  // namespace game
