#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

/// Marks the menu canvas; it has no behaviour of its own.
class MenuUI : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry) { registry.Add<MenuUI>("MenuUI"); }
};

}  // namespace game
