/*
 * Fills a catalogue by hand and checks that an id leads to its price and its template.
 */
#include "game/core/products_database.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

using binwright::testing::QuietWorld;

TEST(ProductsDatabase, LooksProductsUpByIdAndTheFirstEntryWins) {
  engine::World world(QuietWorld());
  engine::GameObject& paper = world.scene().CreateTemplate("PaperProduct");
  engine::GameObject& duplicate = world.scene().CreateTemplate("Duplicate");
  engine::GameObject& metal = world.scene().CreateTemplate("MetalProduct");
  auto& catalogue = world.scene().CreateObject("Products").AddComponent<ProductsDatabase>();
  // Id 100 appears twice with different prices and templates, so 5 and `paper` show that the
  // earlier entry answers both lookups.
  catalogue.productItems = {{100, &paper, 5}, {100, &duplicate, 99}, {500, &metal, 24}};

  EXPECT_EQ(catalogue.GetProductPrice(100), 5);
  EXPECT_EQ(catalogue.GetProductPrefabObject(100), &paper);
  EXPECT_EQ(catalogue.GetProductPrice(500), 24);
  EXPECT_EQ(catalogue.GetProductPrefabObject(500), &metal);
  // Unknown ids, zero and negatives included, give price 0 and a null template instead of failing.
  for (int unknown : {0, 200, 4, -100}) {
    EXPECT_EQ(catalogue.GetProductPrice(unknown), 0) << unknown;
    EXPECT_EQ(catalogue.GetProductPrefabObject(unknown), nullptr) << unknown;
  }
}

}  // namespace
}  // namespace game
