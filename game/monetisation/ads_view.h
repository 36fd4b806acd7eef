#pragma once

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Stands in for the advertisement popups and the free-money pickups until they are built: it
/// keeps only the tutorial gate that vehicles read. The gate keeps its scene value, false unless
/// a scene says otherwise. The real view sets it on enable while the tutorial is unfinished and
/// the tutorial clears it when it ends; but no tutorial can end yet, and a gate set now would
/// keep every vehicle from ever ordering on its own.
class ADSView : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// While true, no vehicle starts an order on its own: the tutorial starts them.
  bool _isAdsActive = false;
};

}  // namespace game
