#pragma once

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Stands in for the rate-us timing until it is built: a ready flag the coin pickup reads and
/// clears; nothing sets it yet and no popup opens.
class RateUsManager : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Schedules the rating popup and clears `IsReady`. The coin pickup calls it when it finds the
  /// prompt ready.
  void ShowPopup();

  /// The prompt may be shown at the next coin pickup.
  bool IsReady = false;
};

}  // namespace game
