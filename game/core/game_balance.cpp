#include "game/core/game_balance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/finite.h"
#include "engine/core/saturating.h"

namespace game {

float GameBalance::Price(const UpgradeBalance& row, int level) {
  const double power =
      std::pow(static_cast<double>(row.BasePriceCoefficient), static_cast<double>(level));
  // A very high saved level holds the price at the largest float: an infinite price could never
  // be paid off, and a double beyond the float range has no float to round to.
  constexpr float kMost = std::numeric_limits<float>::max();
  const auto rounded = static_cast<float>(std::min(power, double{kMost}));
  return engine::FiniteClamp(static_cast<float>(row.BasePrice) * rounded, -kMost, kMost, kMost);
}

int GameBalance::IntPrice(const UpgradeBalance& row, int level) {
  return engine::SaturatingTrunc(Price(row, level));
}

}  // namespace game
