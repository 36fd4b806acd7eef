/*
 * Checks how a carried stack tilts with its carrier's movement and dips when a box lands on it.
 * The fixture hangs the stack on a carrier; tests move the carrier frame by frame, or add a child
 * to the stack, and read the stack's world up vector or local scale. The curve of the dip is also
 * tested alone, without a world.
 */
#include "game/player/stack_sway.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/transform.h"
#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

struct StackSwayTest : ::testing::Test, PlayerWorld {
  StackSwayTest() {
    world.scene().Load([&](engine::Scene& scene) {
      carrier = &scene.CreateObject("Carrier");
      // Facing +x: the lean must follow the walk in the world, whatever the facing.
      carrier->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
      stack = &scene.CreateObject("Stack", &carrier->transform());
      stack->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
      stack->transform().SetLocalScale(kRestScale);
      stack->AddComponent<StackSway>();
    });
    StepFor(0.02f);
  }
  /// Frames of `seconds` in all, the carrier walking at `velocity`.
  void Walk(glm::vec3 velocity, float seconds) {
    // As in StepFor, the half-step margin keeps float round-off from adding a frame. The carrier
    // moves before each frame, so that frame sees one step's worth of walking.
    const float step = world.time().fixedDeltaTime();
    for (float t = 0.0f; t < seconds - step * 0.5f; t += step) {
      carrier->transform().SetPosition(carrier->transform().position() + velocity * step);
      world.Frame(step);
    }
  }
  // The carrier turns only about the vertical, which leaves this vector alone, so any tilt seen
  // here comes from the sway.
  glm::vec3 Up() const { return stack->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

  /// The scene's own scale of the anchor, which a landing returns to.
  static constexpr glm::vec3 kRestScale{1.5f, 1.5f, 1.5f};

  engine::GameObject* carrier = nullptr;
  engine::GameObject* stack = nullptr;
};

TEST_F(StackSwayTest, LeansBackFromTheWalkWithinItsLimitAndSettlesUprightWhenTheWalkStops) {
  Walk({0.0f, 0.0f, 5.0f}, 1.0f);
  const glm::vec3 leaning = Up();
  EXPECT_LT(leaning.z, -0.05f) << "the top lags behind a walk toward +z";
  // The walk is sideways to the carrier's facing. A lean applied in the carrier's own axes would
  // show up here, on x.
  EXPECT_NEAR(leaning.x, 0.0f, 1e-3f);
  EXPECT_GE(leaning.y, std::cos(glm::radians(StackSway::kMaxLean)) - 1e-4f);
  Walk({0.0f, 0.0f, 0.0f}, 2.0f);
  EXPECT_NEAR(glm::dot(Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-4f);
}

// The huge values matter because the square of 1e30 overflows a float. The exact comparison also
// fails if a NaN reaches the rotation.
TEST_F(StackSwayTest, AJumpOfTheCarrierIsNoWalk) {
  for (const float z : {30.0f, 1e30f, -1e30f}) {
    carrier->transform().SetPosition({0.0f, 0.0f, z});
    StepFor(0.02f);
  }
  EXPECT_EQ(Up(), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A new child of the stack is what counts as a landing. The scale must come back exactly, so that
// repeated landings cannot make it drift.
TEST_F(StackSwayTest, SquashesWhenABoxLandsThenStandsAtItsOwnScaleAgain) {
  world.scene().CreateObject("Box", &stack->transform());
  StepFor(0.1f);
  const glm::vec3 squashed = stack->transform().localScale();
  EXPECT_LT(squashed.y, kRestScale.y * (1.0f - StackSway::kBounceDepth * 0.3f));
  EXPECT_GT(squashed.x, kRestScale.x);
  StepFor(StackSway::kBounceSeconds);
  EXPECT_EQ(stack->transform().localScale(), kRestScale);
}

TEST(StackSwaySquash, IsNothingOutsideALandingAndAShallowDipWithin) {
  EXPECT_EQ(StackSway::Squash(0.0f), 0.0f);
  EXPECT_EQ(StackSway::Squash(StackSway::kBounceSeconds), 0.0f);
  EXPECT_EQ(StackSway::Squash(-1.0f), 0.0f);
  for (float t = 0.01f; t < StackSway::kBounceSeconds; t += 0.01f) {
    EXPECT_GT(StackSway::Squash(t), 0.0f) << t;
    EXPECT_LE(StackSway::Squash(t), StackSway::kBounceDepth) << t;
  }
}

}  // namespace
}  // namespace game
