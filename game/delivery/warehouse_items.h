#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace game {

/// The pieces of one product on a loading stack, in order of arrival: the last is the newest.
struct WarehouseItems {
  std::vector<engine::Ref<engine::GameObject>> Items;

  /// The scene gives only how many of these a stack has; every list starts empty and fills as
  /// pieces arrive, so a scene that names pieces here fails to load.
  static void Describe(engine::FieldSet<WarehouseItems>& /*fields*/) {}
};

}  // namespace game
