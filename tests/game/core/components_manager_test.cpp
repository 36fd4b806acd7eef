/*
 * Checks how ComponentsManager finds a component and how long it goes on returning it. The
 * accessors are static and take no world, so what they cache outlives a single call and has to
 * follow the world that is current. Each test therefore builds its own world and compares
 * addresses, not values.
 */
#include "game/core/components_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/products_database.h"
#include "game/core/wallet.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

using binwright::testing::QuietWorld;

template <class T>
T& Place(engine::World& world, const char* name) {
  return world.scene().CreateObject(name).AddComponent<T>();
}

TEST(ComponentsManager, FindsTheComponentOnFirstUseAndKeepsItCached) {
  engine::World world(QuietWorld());
  EXPECT_EQ(ComponentsManager::PlayerWallet(), nullptr) << "none yet";
  Wallet& first = Place<Wallet>(world, "First");
  EXPECT_EQ(ComponentsManager::PlayerWallet(), &first) << "a miss is searched again";
  // Deactivated, it would no longer be found by a search: the cache answers instead.
  first.gameObject().SetActive(false);
  EXPECT_EQ(ComponentsManager::PlayerWallet(), &first);
}

TEST(ComponentsManager, SearchesAgainOnceTheCachedComponentIsDestroyed) {
  engine::World world(QuietWorld());
  Wallet& first = Place<Wallet>(world, "First");
  ASSERT_EQ(ComponentsManager::PlayerWallet(), &first);
  // Second exists while First is still cached, so getting it back later proves a new search and
  // not just an emptied slot.
  Wallet& second = Place<Wallet>(world, "Second");
  world.scene().Destroy(first.gameObject());
  world.Frame(0.02f);
  EXPECT_EQ(ComponentsManager::PlayerWallet(), &second);
}

TEST(ComponentsManager, SlotsAreIndependent) {
  engine::World world(QuietWorld());
  ProductsDatabase& catalogue = Place<ProductsDatabase>(world, "Products");
  Wallet& wallet = Place<Wallet>(world, "Wallet");
  EXPECT_EQ(ComponentsManager::ProductsDatabase(), &catalogue);
  EXPECT_EQ(ComponentsManager::PlayerWallet(), &wallet);
}

TEST(ComponentsManager, ANewWorldForgetsThePreviousWorldsComponents) {
  Wallet* old = nullptr;
  {
    // The inner scope destroys the first world before the second is built. `old` dangles from then
    // on, so it is compared only inside the scope.
    engine::World first(QuietWorld());
    old = &Place<Wallet>(first, "Wallet");
    ASSERT_EQ(ComponentsManager::PlayerWallet(), old);
  }
  engine::World second(QuietWorld());
  EXPECT_EQ(ComponentsManager::PlayerWallet(), nullptr);
  Wallet& fresh = Place<Wallet>(second, "Wallet");
  EXPECT_EQ(ComponentsManager::PlayerWallet(), &fresh);
}

}  // namespace
}  // namespace game
