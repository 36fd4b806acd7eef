#pragma once

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Quits on the back key (Escape), at once: everything is already saved as it changes.
class SystemManager : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;
};

}  // namespace game
