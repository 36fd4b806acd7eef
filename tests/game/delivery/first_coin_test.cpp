/*
 * Starts a world with and without the FirstStart key saved, and checks after one frame that the
 * first bundle is gone only when the key was there.
 */
#include "game/delivery/first_coin.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/saved_keys.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

TEST(FirstCoin, TheFirstBundleGoesOnceAnyBundleHasEverBeenPicked) {
  for (const bool pickedBefore : {false, true}) {
    engine::World world(binwright::testing::QuietWorld());
    if (pickedBefore) Save(world.prefs(), SavedKeys::FirstStart, 1);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> bundle;
    world.scene().Load([&](engine::Scene& scene) {
      bundle = &scene.CreateObject("FirstBundle");
      bundle->AddComponent<FirstCoin>();
    });
    world.Frame(0.02f);
    EXPECT_EQ(static_cast<bool>(bundle), !pickedBefore) << pickedBefore;
  }
}

}  // namespace
}  // namespace game
