#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// What a coin bundle pays, and whether it has been picked: a bundle pays once, however often
/// the player walks into it.
class CoinReward : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Coins before the income boost and the rate-us bonus; set by the vehicle that leaves the
  /// bundle, or in the scene for a pre-placed one.
  std::int32_t RewardValue = 0;
  /// Collected: the bundle pays nothing more.
  bool Picked = false;
};

}  // namespace game
