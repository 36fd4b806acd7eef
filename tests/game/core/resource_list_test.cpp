/*
 * Pins the numbering that separates materials from products and ties each machine to its product.
 */
#include "game/core/resource_list.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Id 99 lies between the ranges and belongs to neither, so the two checks are not opposites.
TEST(ResourceList, MaterialsUpTo98AndProductsFrom100) {
  struct Row {
    int id;
    bool material;
    bool product;
  };
  const Row rows[] = {{0, true, false},   {4, true, false},   {98, true, false},
                      {99, false, false}, {100, false, true}, {900, false, true}};
  for (const Row& row : rows) {
    EXPECT_EQ(IsMaterialId(row.id), row.material) << row.id;
    EXPECT_EQ(IsProductId(row.id), row.product) << row.id;
  }
  EXPECT_TRUE(IsMaterialId(static_cast<int>(ResourceList::MetalBox)));
  EXPECT_TRUE(IsProductId(static_cast<int>(ResourceList::Paper)));
}

// Machine 0 makes 100 and machine 4 makes 500. ProductSlotOf must undo ProductIdOf for each
// machine.
TEST(ResourceList, MachineKMakesProductKPlusOneHundredsWhoseSlotIsK) {
  for (int machine = 0; machine < kProductCount; ++machine) {
    const int product = ProductIdOf(machine);
    EXPECT_EQ(product, (machine + 1) * 100);
    EXPECT_EQ(ProductSlotOf(product), machine) << product;
  }
  EXPECT_EQ(ProductIdOf(4), static_cast<int>(ResourceList::Metal));
}

}  // namespace
}  // namespace game
