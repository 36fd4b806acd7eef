/*
 * Checks that a ground marker follows the compass's target and shows its ring only while there is
 * one. Tests change the target through the compass, step the world, then read the ring's active
 * flag and the marker's position.
 */
#include "game/player/target_marker.h"

#include <gtest/gtest.h>

#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

struct TargetMarkerTest : ::testing::Test, PlayerWorld {
  TargetMarkerTest() {
    world.scene().Load([&](engine::Scene& scene) {
      target = &scene.CreateObject("Machine");
      target->transform().SetPosition({4.0f, 1.5f, -3.0f});
      compass = &scene.CreateObject("Arrow").AddComponent<CompassController>();
      engine::GameObject& mark = scene.CreateObject("Guide");
      mark.transform().SetPosition({0.0f, 0.02f, 0.0f});
      marker = &mark.AddComponent<TargetMarker>();
      // The ring is a child, so hiding it leaves the marker's own object active. It starts hidden,
      // so a visible ring is the marker's doing.
      visual = &scene.CreateObject("Ring", &mark.transform());
      visual->SetActive(false);
      marker->compass = compass;
      marker->visual = visual;
    });
  }

  engine::GameObject* target = nullptr;
  engine::GameObject* visual = nullptr;
  CompassController* compass = nullptr;
  TargetMarker* marker = nullptr;
};

TEST_F(TargetMarkerTest, StandsUnderTheTargetAtItsOwnHeightAndFollowsNewTargets) {
  compass->SetTarget(target);
  StepFor(0.02f);
  EXPECT_TRUE(visual->activeSelf());
  // Only x and z come from the target: (4, 1.5, -3) puts the marker at (4, 0.02, -3), its own
  // height kept.
  EXPECT_EQ(marker->transform().position(), glm::vec3(4.0f, 0.02f, -3.0f));
  target->transform().SetPosition({-2.0f, 0.0f, 6.0f});
  StepFor(0.02f);
  EXPECT_EQ(marker->transform().position(), glm::vec3(-2.0f, 0.02f, 6.0f));
}

TEST_F(TargetMarkerTest, HidesWithoutATargetAndKeepsItsPlace) {
  compass->SetTarget(target);
  StepFor(0.02f);
  compass->SetTarget(nullptr);
  StepFor(0.02f);
  EXPECT_FALSE(visual->activeSelf());
  EXPECT_EQ(marker->transform().position(), glm::vec3(4.0f, 0.02f, -3.0f));
  // No frame runs between setting the target and destroying it, so the ring, hidden by now, must
  // not come back.
  compass->SetTarget(target);
  world.scene().Destroy(*target);
  StepFor(0.05f);
  EXPECT_FALSE(visual->activeSelf()) << "a destroyed target is no target";
}

TEST_F(TargetMarkerTest, WithoutACompassShowsNothingAndStaysPut) {
  marker->compass = nullptr;
  StepFor(0.02f);
  EXPECT_FALSE(visual->activeSelf());
  EXPECT_EQ(marker->transform().position(), glm::vec3(0.0f, 0.02f, 0.0f));
}

}  // namespace
}  // namespace game
