#include "game/game_statics.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/components_manager.h"
#include "game/core/machines_event_manager.h"
#include "game/core/wallet.h"
#include "game/monetisation/ads_manager.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

using binwright::testing::QuietWorld;

// Each static the game keeps, as a world can leave it behind and as a new world must find it.
TEST(GameStatics, ASecondWorldInTheSameProcessStartsFromNoneOfTheFirstWorldsValues) {
  {
    engine::World first(QuietWorld());
    first.scene().CreateObject("Wallet").AddComponent<Wallet>();
    ASSERT_NE(ComponentsManager::PlayerWallet(), nullptr);
    ADSManager::MoneyMultiple = 2;
    ADSManager::SpeedMultiple = 2;
    MachinesEventManager::OnBuildSortingModule.Subscribe([](ResourceList) {});
    // Still inside the first world: a second one is made while it lives, as tests do.
    engine::World second(QuietWorld());
    EXPECT_EQ(ComponentsManager::PlayerWallet(), nullptr) << "the registry forgot the wallet";
    EXPECT_EQ(ADSManager::MoneyMultiple, 1);
    EXPECT_EQ(ADSManager::SpeedMultiple, 1);
    EXPECT_TRUE(MachinesEventManager::OnBuildSortingModule.empty())
        << "a machine of the first world would be called after it is gone";
    Wallet& own = second.scene().CreateObject("Wallet").AddComponent<Wallet>();
    EXPECT_EQ(ComponentsManager::PlayerWallet(), &own) << "and finds the new world's";
  }
  ADSManager::SpeedMultiple = 2;
  engine::World third(QuietWorld());
  EXPECT_EQ(ADSManager::SpeedMultiple, 1) << "a boost never outlives its world";
}

}  // namespace
}  // namespace game
