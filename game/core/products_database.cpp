/*
 * Answers template and price queries by product id with a linear scan of the scene-configured
 * list; both getters share that scan, so they read the same entry.
 */
#include "game/core/products_database.h"

#include "engine/scene/type_registry.h"

namespace game {

void ProductsDatabase::Register(engine::TypeRegistry& registry) {
  registry.Add<ProductsDatabase>("ProductsDatabase")
      .Field("productItems", &ProductsDatabase::productItems)
      .Method("GetProductPrice", &ProductsDatabase::GetProductPrice);
}

const ProductItem* ProductsDatabase::Find(int id) const {
  for (const ProductItem& item : productItems) {
    // Points into productItems, so it holds only until that vector changes; the getters use it at
    // once.
    if (item.ID == id) return &item;
  }
  return nullptr;
}

engine::GameObject* ProductsDatabase::GetProductPrefabObject(int id) const {
  const ProductItem* item = Find(id);
  return item ? item->ObjectPrefab.get() : nullptr;
}

int ProductsDatabase::GetProductPrice(int id) const {
  const ProductItem* item = Find(id);
  return item ? item->Price : 0;
}

}  // namespace game
