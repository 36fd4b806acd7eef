#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/product_item.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The catalogue of finished products: template and sale price by product id.
class ProductsDatabase : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// The template of product `id` (the first entry with that id), or null.
  engine::GameObject* GetProductPrefabObject(int id) const;
  /// The price of product `id` (the first entry with that id), or 0: an unknown product pays
  /// nothing.
  int GetProductPrice(int id) const;

  std::vector<ProductItem> productItems;

 private:
  const ProductItem* Find(int id) const;
};

}  // namespace game
