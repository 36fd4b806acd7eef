/*
 * Checks which way the compass turns and when its arrow shows, by running frames of a small scene.
 * The fixture makes the compass a child of a carrier and names that carrier as the pivot to
 * measure from. Each test changes a target, an object or a guide, steps the world, and only then
 * reads the world direction or the arrow's active flag, because the compass does its work in the
 * frames.
 */
#include "game/player/compass_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/graphics/mesh_renderer.h"
#include "game/player/compass_manager.h"
#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

struct CompassControllerTest : ::testing::Test, PlayerWorld {
  CompassControllerTest() {
    world.scene().Load([&](engine::Scene& scene) {
      garbage = &scene.CreateObject("Garbage");
      garbage->transform().SetPosition({0.0f, 0.0f, 10.0f});
      machine = &scene.CreateObject("Machine");
      machine->transform().SetPosition({-5.0f, 5.0f, 3.0f});
      scene.CreateObject("Points").AddComponent<CompassManager>().GarbagePoint = garbage;
      engine::GameObject& carrier = scene.CreateObject("Carrier");
      carrier.transform().SetPosition({0.0f, 0.0f, 3.0f});
      engine::GameObject& arrow = scene.CreateObject("Arrow", &carrier.transform());
      // The arrow sits 2 above the pivot, so the two origins give different directions: toward the
      // garbage it is (0, 0, 7) from the carrier but would be (0, -2, 7) from the arrow itself.
      arrow.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
      compass = &arrow.AddComponent<CompassController>();
      compass->parentTransform = &carrier;
    });
  }
  glm::vec3 forward() const { return compass->transform().forward(); }

  engine::GameObject* garbage = nullptr;
  engine::GameObject* machine = nullptr;
  CompassController* compass = nullptr;
};

TEST_F(CompassControllerTest, StartsPointingAtTheGarbageFromThePivot) {
  StepFor(0.02f);
  EXPECT_NEAR(glm::dot(forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-5f);
}

TEST_F(CompassControllerTest, PointsAlongTheFullDifferenceToANewTarget) {
  StepFor(0.02f);
  compass->SetTarget(machine);
  StepFor(0.02f);
  // The machine's (-5, 5, 3) less the pivot's (0, 0, 3) gives (-5, 5, 0). Height counts, so the
  // compass tilts upward instead of staying level.
  const glm::vec3 expected = glm::normalize(glm::vec3(-5.0f, 5.0f, 0.0f));
  EXPECT_NEAR(glm::dot(forward(), expected), 1.0f, 1e-5f);
}

// As a child, the compass inherits the quarter turn, which would swing it from +z to +x unless it
// sets its world direction again in the next frame.
TEST_F(CompassControllerTest, KeepsPointingAtAStillTargetWhileItsCarrierTurns) {
  StepFor(0.02f);
  engine::Transform& carrier = *compass->transform().parent();
  carrier.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  StepFor(0.02f);
  EXPECT_NEAR(glm::dot(forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-5f)
      << "nothing moved but the carrier's facing";
}

// A target can go in two ways, destroyed or set to null, and neither may reset or turn the
// compass.
TEST_F(CompassControllerTest, KeepsItsLastDirectionWhenTheTargetIsGone) {
  compass->SetTarget(machine);
  StepFor(0.02f);
  const glm::vec3 last = forward();
  world.scene().Destroy(*machine);
  StepFor(0.1f);
  EXPECT_NEAR(glm::dot(forward(), last), 1.0f, 1e-5f);
  compass->SetTarget(nullptr);
  StepFor(0.02f);
  EXPECT_NEAR(glm::dot(forward(), last), 1.0f, 1e-5f);
}

TEST_F(CompassControllerTest, ShowsItsArrowOnlyWhileThereIsATarget) {
  engine::GameObject& shown = world.scene().CreateObject("Shape", &compass->transform());
  compass->arrow = &shown;
  StepFor(0.02f);
  EXPECT_TRUE(shown.activeSelf()) << "the garbage is the first target";
  compass->SetTarget(nullptr);
  StepFor(0.02f);
  EXPECT_FALSE(shown.activeSelf());
  compass->SetTarget(machine);
  StepFor(0.02f);
  EXPECT_TRUE(shown.activeSelf());
  world.scene().Destroy(*machine);
  StepFor(0.05f);
  EXPECT_FALSE(shown.activeSelf()) << "a destroyed target is no target";
}

TEST_F(CompassControllerTest, StepsAsideWhileAGuideArrowShowsTheWay) {
  engine::GameObject& shown = world.scene().CreateObject("Shape", &compass->transform());
  compass->arrow = &shown;
  engine::GameObject& guideObject = world.scene().CreateObject("Guide");
  auto& guide = guideObject.AddComponent<engine::MeshRenderer>();
  guide.SetEnabled(false);
  // The null entry stands first, so the check with the guide enabled also shows that the search
  // goes on past it.
  compass->yieldTo = {nullptr, &guide};
  StepFor(0.02f);
  EXPECT_TRUE(shown.activeSelf()) << "a hidden guide, or none, leaves the way to the compass";
  guide.SetEnabled(true);
  StepFor(0.02f);
  EXPECT_FALSE(shown.activeSelf());
  guideObject.SetActive(false);
  StepFor(0.02f);
  EXPECT_TRUE(shown.activeSelf()) << "a guide on an inactive object is not drawn";
  guideObject.SetActive(true);
  world.scene().Destroy(guideObject);
  StepFor(0.05f);
  EXPECT_TRUE(shown.activeSelf()) << "a finished tutorial's guide is gone";
}

}  // namespace
}  // namespace game
