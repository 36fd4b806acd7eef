/*
 * Checks that the upgrade window and the world map keep their open state in step with an
 * animator's `show` parameter, and that the rating flag is cleared by its popup. The fixture puts
 * both windows on one object but leaves their animator references unset, so a test assigns the one
 * it needs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "game/progression/rate_us_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/progression/world_map_ui.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

struct WindowsTest : ::testing::Test {
  WindowsTest() {
    auto controller = std::make_shared<engine::AnimatorController>();
    // The windows talk to the animator only through this parameter, so one state without
    // transitions is enough to read it back.
    controller->parameters.push_back({.name = "show"});
    controller->states.emplace_back().name = "Hidden";
    engine::GameObject& object = world.scene().CreateObject("Windows");
    animator = &object.AddComponent<engine::Animator>();
    animator->SetController(controller);
    upgrades = &object.AddComponent<UpgradeManager>();
    map = &object.AddComponent<WorldMapUI>();
  }
  engine::World world{binwright::testing::QuietWorld()};
  engine::Animator* animator = nullptr;
  UpgradeManager* upgrades = nullptr;
  WorldMapUI* map = nullptr;
};

TEST_F(WindowsTest, TheUpgradeWindowOpensAndClosesItsAnimator) {
  upgrades->windowWrapper = animator;
  upgrades->ShowWindow();
  EXPECT_TRUE(upgrades->_isOpen);
  EXPECT_TRUE(animator->GetBool("show"));
  upgrades->ShowWindow();
  EXPECT_TRUE(animator->GetBool("show")) << "opening an open window keeps it open";
  upgrades->CloseWindow();
  EXPECT_FALSE(upgrades->_isOpen);
  EXPECT_FALSE(animator->GetBool("show"));
}

TEST_F(WindowsTest, TheWorldMapTogglesAtEveryCall) {
  map->worldWrapperAnimator = animator;
  // ShowWrapper takes no argument and flips the state, so the third call opens the map again. The
  // upgrade window differs: showing it twice leaves it open.
  for (const bool open : {true, false, true}) {
    map->ShowWrapper();
    EXPECT_EQ(map->_isOpen, open);
    EXPECT_EQ(animator->GetBool("show"), open);
  }
}

TEST_F(WindowsTest, WithoutAnAnimatorTheWindowsStillKeepTheirState) {
  // No animator was assigned here, so the calls must get past the empty reference and still record
  // the state.
  upgrades->ShowWindow();
  map->ShowWrapper();
  EXPECT_TRUE(upgrades->_isOpen);
  EXPECT_TRUE(map->_isOpen);
}

TEST(RateUsManager, ShowingThePopupClearsTheReadyFlag) {
  engine::World world(binwright::testing::QuietWorld());
  auto& rateUs = world.scene().CreateObject("RateUs").AddComponent<RateUsManager>();
  EXPECT_FALSE(rateUs.IsReady);
  rateUs.IsReady = true;
  rateUs.ShowPopup();
  EXPECT_FALSE(rateUs.IsReady);
}

}  // namespace
}  // namespace game
