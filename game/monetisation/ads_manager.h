#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Rewarded advertisements and their timed boosts. The multipliers are 1, or 2 while their
/// boost runs; they are never saved, and every new world starts them at 1 (game_statics.cpp).
class ADSManager : public engine::Component {
 public:
  /// Coin bundles a player must have picked before interstitials may show.
  static constexpr int kBundlesBeforeInterstitials = 5;

  static void Register(engine::TypeRegistry& registry);

  /// Allows interstitials once `count` bundles picked exceed `kBundlesBeforeInterstitials`, and
  /// logs the answer. The coin pickup calls it with its saved counter.
  void CheckInterstitialAvailable(int count);

  /// Interstitials are allowed.
  bool _interIsActive = false;

  /// Multiplies every coin reward picked up.
  static std::int32_t MoneyMultiple;
  /// Divides the recycle machine's seconds per box and speeds the conveyors.
  static std::int32_t SpeedMultiple;
};

}  // namespace game
