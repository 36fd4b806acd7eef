#pragma once

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Marks the bundle laid out for a brand-new game: it removes itself at start once any bundle has
/// ever been picked ("FirstStart" saved).
class FirstCoin : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Start() override;
};

}  // namespace game
