#pragma once

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace game {

/// One finished product of the catalogue, set in the scene's assets.
struct ProductItem {
  /// (k + 1) x 100 for crafting machine k: 100 to 900.
  int ID = 0;
  /// The template shown inside a product box.
  engine::Ref<engine::GameObject> ObjectPrefab;
  /// Coins paid per unit delivered.
  int Price = 0;

  static void Describe(engine::FieldSet<ProductItem>& fields) {
    fields.Field("ID", &ProductItem::ID)
        .Field("ObjectPrefab", &ProductItem::ObjectPrefab)
        .Field("Price", &ProductItem::Price);
  }
};

}  // namespace game
