/*
 * Runs a CameraScript frame by frame and judges from its position whether it eases toward the
 * player or toward a temporary target. A temporary view is set with a length and a delay, both
 * counted from the call, and Watch then advances the game and notes when the camera changed
 * direction. The last test sets no temporary view and checks the size of one easing step instead.
 */
#include "game/player/camera_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

// The player stands at x = 0 and the spot to look at at x = 10, so the camera's x tells which
// of the two it eases toward.
struct CameraScriptTest : ::testing::Test, PlayerWorld {
  CameraScriptTest() {
    world.scene().Load([&](engine::Scene& scene) {
      engine::GameObject& player = scene.CreateObject("Player");
      spot = &scene.CreateObject("Spot");
      spot->transform().SetPosition({10.0f, 0.0f, 0.0f});
      other = &scene.CreateObject("Other");
      other->transform().SetPosition({10.0f, 0.0f, 0.0f});
      camera = &scene.CreateObject("Camera").AddComponent<CameraScript>();
      camera->player = &player;
    });
  }
  float x() const { return camera->transform().position().x; }

  /// Game times at which the camera first moved toward the spot and first moved back.
  struct Turns {
    // A negative time means the move was not seen, as game time starts at zero and grows.
    double toward = -1.0;
    double back = -1.0;
  };
  Turns Watch(float seconds) {
    Turns turns;
    const float step = world.time().fixedDeltaTime();
    for (float t = 0.0f; t < seconds; t += step) {
      const float before = x();
      world.Frame(step);
      if (x() > before && turns.toward < 0.0) turns.toward = world.time().time();
      if (x() < before && turns.back < 0.0) turns.back = world.time().time();
    }
    return turns;
  }

  engine::GameObject* spot = nullptr;
  engine::GameObject* other = nullptr;
  CameraScript* camera = nullptr;
};

TEST_F(CameraScriptTest, LooksAtTheSpotAfterTheDelayUntilTheTimerRunsOut) {
  camera->SetTemporaryTarget(spot, 2.0f, 0.3f);
  const Turns turns = Watch(3.0f);
  EXPECT_NEAR(turns.toward, 0.3, 0.05);
  EXPECT_NEAR(turns.back, 2.0, 0.05);
  EXPECT_FALSE(camera->_temporaryTarget);
  EXPECT_EQ(camera->_temporaryTimer, 0.0f);
}

TEST_F(CameraScriptTest, ANewTemporaryTargetReplacesTheRunningOne) {
  camera->SetTemporaryTarget(spot, 2.0f, 0.3f);
  StepFor(1.0f);
  camera->SetTemporaryTarget(other, 2.0f, 0.3f);
  StepFor(0.5f);  // the new delay has passed
  // The second view starts at 1.0 s and lasts 2.0 s, so it ends at 3.0 s of game time. The first
  // would have ended at 2.0 s, inside this watch from 1.5 s to 3.5 s.
  const Turns turns = Watch(2.0f);
  EXPECT_NEAR(turns.back, 3.0, 0.05) << "the first view's end must not cut the second short";
}

TEST_F(CameraScriptTest, ATargetDestroyedBeforeTheDelayLeavesTheCameraOnThePlayer) {
  camera->SetTemporaryTarget(spot, 2.0f, 0.3f);
  world.scene().Destroy(*spot);
  const Turns turns = Watch(3.0f);
  EXPECT_LT(turns.toward, 0.0);
  EXPECT_NEAR(x(), 0.0f, 1e-5f);
}

TEST_F(CameraScriptTest, NonsenseTimesShowNoTemporaryView) {
  for (const float bad : {0.0f, -1.0f, NAN, INFINITY}) {
    camera->SetTemporaryTarget(spot, bad, 0.1f);
    EXPECT_LT(Watch(0.5f).toward, 0.0) << bad;
  }
}

TEST_F(CameraScriptTest, EasesTowardThePlayerPlusTheOffsetAtDampingTimesTheStep) {
  camera->offset = {0.0f, 10.0f, -5.0f};
  StepFor(0.02f);
  // This is 0.03, so one step covers 0.3 of the 10 units up and 0.15 of the 5 units back.
  const float k = 1.5f * 0.02f;
  EXPECT_NEAR(camera->transform().position().y, 10.0f * k, 1e-5f);
  EXPECT_NEAR(camera->transform().position().z, -5.0f * k, 1e-5f);
  camera->damping = NAN;
  // A NaN that reached the position would stay there, because each step starts from the previous
  // position.
  StepFor(0.02f);
  EXPECT_TRUE(std::isfinite(camera->transform().position().y));
}

}  // namespace
}  // namespace game
