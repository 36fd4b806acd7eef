/*
 * Checks a button that opens its target after the player has stood on it for more than a second.
 * Every test runs twice, once with the upgrade window as target and once with the world map,
 * chosen by the bool parameter. Unlike a test that calls trigger methods by hand, these move the
 * player and run whole world frames, so the colliders, the tag check and the timer all take part.
 * The result is read from the `show` parameter of the target's animator.
 */
#include "game/progression/ui_button_open_wrapper.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/tags.h"
#include "game/progression/upgrade_manager.h"
#include "game/progression/world_map_ui.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// A sixteenth is exact in binary, so sixteen additions give exactly 1.0 and the boundary tests do
// not depend on rounding.
constexpr float kFrame = 0.0625f;  // sixteen frames make exactly one second
constexpr glm::vec3 kOnButton{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kAway{10.0f, 0.0f, 0.0f};

// One parameter and one state are enough, because the tests read the parameter and never the
// state.
std::shared_ptr<engine::AnimatorController> ShowController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters.push_back({.name = "show"});
  controller->states.emplace_back().name = "Hidden";
  return controller;
}

/// A stand-to-open button at the origin, the upgrade window and the world map, and a player
/// standing away from the button.
struct OpenWrapperTest : ::testing::TestWithParam<bool> {
  OpenWrapperTest() {
    // Capture is needed by the missing-target test, which counts log lines.
    world.log().SetCapture(true);
    world.scene().Load([this](engine::Scene& scene) {
      engine::GameObject& windows = scene.CreateObject("Windows");
      upgrades = &windows.AddComponent<UpgradeManager>();
      upgrades->windowWrapper = &windows.AddComponent<engine::Animator>();
      upgrades->windowWrapper->SetController(ShowController());
      engine::GameObject& mapObject = scene.CreateObject("Map");
      map = &mapObject.AddComponent<WorldMapUI>();
      map->worldWrapperAnimator = &mapObject.AddComponent<engine::Animator>();
      map->worldWrapperAnimator->SetController(ShowController());
      engine::GameObject& buttonObject = scene.CreateObject("Button");
      buttonObject.AddComponent<engine::BoxCollider>().SetTrigger(true);
      button = &buttonObject.AddComponent<UIButton_OpenWrapper>();
      button->worldMapButton = GetParam();
      player = &scene.CreateObject("Player");
      player->SetTag(kPlayerTag);
      // Starting outside the button makes the first StandAt(kOnButton) a real entry.
      player->transform().SetPosition(kAway);
      player->AddComponent<engine::SphereCollider>();
    });
  }
  /// Whether the button's target is open, seen on its animator.
  bool Open() const {
    const engine::Animator& animator =
        GetParam() ? *map->worldWrapperAnimator : *upgrades->windowWrapper;
    return animator.GetBool("show");
  }
  // Calling ShowWrapper on an open map closes it, so the map branch is meant for a map that is
  // open at that moment.
  void Close() {
    if (GetParam()) {
      map->ShowWrapper();
    } else {
      upgrades->CloseWindow();
    }
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  /// Moves the player; the move is seen in the next frame.
  void StandAt(glm::vec3 at) { player->transform().SetPosition(at); }

  engine::World world{binwright::testing::QuietWorld()};
  UpgradeManager* upgrades = nullptr;
  WorldMapUI* map = nullptr;
  UIButton_OpenWrapper* button = nullptr;
  engine::GameObject* player = nullptr;
};

TEST_P(OpenWrapperTest, FiresOncePerEntryInTheFirstFrameAfterOneSecond) {
  StandAt(kOnButton);
  // The sixteen frames add up to exactly 1.0, which is not yet more than a second; the seventeenth
  // reaches 1.0625 and fires.
  Frames(16);  // the entry frame counts: a full second has been stood
  EXPECT_FALSE(Open());
  Frames(1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(GetParam() ? map->_isOpen : upgrades->_isOpen, true);
  Close();
  Frames(60);
  EXPECT_FALSE(Open()) << "standing on does nothing more";
  StandAt(kAway);
  // One frame away is needed for the exit to be noticed; without it the player would never have
  // left and the button would not count again.
  Frames(1);
  StandAt(kOnButton);
  Frames(17);
  EXPECT_TRUE(Open()) << "a new entry fires again";
}

TEST_P(OpenWrapperTest, LeavingBeforeASecondNeverFiresAndReenteringCountsFromZero) {
  StandAt(kOnButton);
  // 15 frames are 0.9375 s. If that time were kept, the second entry would fire in its second
  // frame, so 16 quiet frames prove the reset.
  Frames(15);
  StandAt(kAway);
  Frames(30);
  EXPECT_FALSE(Open());
  StandAt(kOnButton);
  Frames(16);
  EXPECT_FALSE(Open()) << "the count restarted at the entry";
  Frames(1);
  EXPECT_TRUE(Open());
}

TEST_P(OpenWrapperTest, OnlyThePlayerStartsTheCount) {
  player->SetTag("Untagged");
  StandAt(kOnButton);
  // 40 frames are 2.5 s, well past the firing time, so a wrong tag is the one thing holding the
  // button back.
  Frames(40);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(button->_isPlayer);
}

TEST_P(OpenWrapperTest, AMissingTargetIsLoggedOnceAndOpensNothing) {
  // Open() cannot be used after this, because the animator it reads sits on the destroyed object.
  // The log is checked instead.
  world.scene().Destroy(GetParam() ? map->gameObject() : upgrades->gameObject());
  for (int entry = 0; entry < 2; ++entry) {
    StandAt(kOnButton);
    // Each round stands long enough to fire and then leaves, so the button looks for its target
    // twice while the warning may appear once.
    Frames(17);
    StandAt(kAway);
    Frames(1);
  }
  int warnings = 0;
  for (const auto& line : world.log().lines()) {
    // The comparison adds 1 for each matching line and 0 for the others.
    warnings += line.text.find("stand-to-open button \"Button\"") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(UpgradeWindowAndWorldMap, OpenWrapperTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& target) {
                           // Gives the two runs readable names in place of the indexes 0 and 1.
                           return target.param ? "WorldMap" : "UpgradeWindow";
                         });

}  // namespace
}  // namespace game
