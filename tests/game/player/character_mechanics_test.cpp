/*
 * Steers a character with the joystick in a headless world and measures where it goes, which way
 * it faces and how its downward speed develops. The fixture puts CharacterMechanics and
 * CharacterAnimator on one object, because the animator hands the upgraded walking speed to the
 * mechanics when the carrying state changes. Tests set the stick first and then run frames, since
 * movement happens only as the game steps. The two tests without the fixture build their own world
 * to look at the animator alone, once with a bad speed in the scene and once as a worker.
 */
#include "game/player/character_mechanics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/scene/rotation.h"
#include "game/player/character_animator.h"
#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

struct CharacterMechanicsTest : ::testing::Test, PlayerWorld {
  CharacterMechanicsTest() {
    world.scene().Load([&](engine::Scene& scene) {
      player = &scene.CreateObject("Player");
      player->AddComponent<engine::CharacterController>().SetCenter({0.0f, 1.0f, 0.0f});
      mechanics = &player->AddComponent<CharacterMechanics>();
      animator = &player->AddComponent<CharacterAnimator>();
    });
    // Without this the first measured frames would still include the character coming to rest, and
    // a start position taken in a test would not be a resting one.
    StepFor(0.1f);  // settle on the floor
  }
  glm::vec3 position() const { return player->transform().position(); }
  glm::vec3 forward() const { return player->transform().forward(); }
  void Stick(glm::vec2 direction) { world.input().SetJoystick(direction); }

  engine::GameObject* player = nullptr;
  CharacterMechanics* mechanics = nullptr;
  CharacterAnimator* animator = nullptr;
};

TEST_F(CharacterMechanicsTest, StickUpForOneSecondWalksFourUnitsAlongZ) {
  const glm::vec3 start = position();
  Stick({0.0f, 1.0f});
  StepFor(1.0f);
  EXPECT_NEAR(position().z - start.z, 4.0f, 0.05f);
  EXPECT_NEAR(position().x, start.x, 1e-4f);
}

TEST_F(CharacterMechanicsTest, OnlyTheStickDirectionSetsTheVelocity) {
  struct Case {
    glm::vec2 stick;
    glm::vec3 velocity;
  };
  const float diagonal = 4.0f / std::sqrt(2.0f);
  // The stick's length drops out: 0.01, 0.5 and 1.0 upward each give the full speed of 4. A
  // diagonal splits that speed, so each axis gets 4 / sqrt(2), about 2.83, and only a stick at
  // zero stops the character.
  const Case cases[] = {
      {{0.0f, 0.5f}, {0.0f, 0.0f, 4.0f}},           {{0.0f, 1.0f}, {0.0f, 0.0f, 4.0f}},
      {{0.0f, 0.01f}, {0.0f, 0.0f, 4.0f}},          {{-0.2f, 0.0f}, {-4.0f, 0.0f, 0.0f}},
      {{0.3f, -0.3f}, {diagonal, 0.0f, -diagonal}}, {{0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Stick(c.stick);
    StepFor(0.02f);
    EXPECT_NEAR(mechanics->moveVector.x, c.velocity.x, 1e-4f) << c.stick.x << "," << c.stick.y;
    EXPECT_NEAR(mechanics->moveVector.z, c.velocity.z, 1e-4f) << c.stick.x << "," << c.stick.y;
  }
}

TEST_F(CharacterMechanicsTest, TurnsToItsHeadingExceptJustOffForward) {
  struct Case {
    float stickDegrees;  // clockwise from stick up
    bool turns;
  };
  // Headings within about a degree of straight ahead are ignored, on both sides, but exactly 0
  // degrees still turns the character. The 2 degree row lies just beyond that band.
  const Case cases[] = {{0.0f, true}, {0.5f, false}, {-0.9f, false},
                        {2.0f, true}, {90.0f, true}, {180.0f, true}};
  for (const Case& c : cases) {
    // Each case starts from the same sideways facing, which is at least 88 degrees away from the
    // headings near forward, so a turn and a missing turn cannot be confused.
    player->transform().SetRotation(engine::Euler({0.0f, -90.0f, 0.0f}));  // facing -x
    const glm::vec3 before = forward();
    const glm::vec2 stick{std::sin(c.stickDegrees * kDegree), std::cos(c.stickDegrees * kDegree)};
    Stick(stick);
    StepFor(0.02f);
    // Stick x maps to world x and stick y to world z. Sine and cosine give a vector of length 1,
    // so a dot product of 1 with forward() means the same direction.
    const glm::vec3 expected = c.turns ? glm::vec3(stick.x, 0.0f, stick.y) : before;
    EXPECT_NEAR(glm::dot(forward(), expected), 1.0f, 1e-4f) << c.stickDegrees << " degrees";
  }
}

TEST_F(CharacterMechanicsTest, AReleasedStickNeitherMovesNorTurns) {
  player->transform().SetRotation(engine::Euler({0.0f, 40.0f, 0.0f}));
  const glm::vec3 start = position();
  const glm::vec3 facing = forward();
  Stick({0.0f, 0.0f});
  StepFor(0.5f);
  EXPECT_NEAR(position().x, start.x, 1e-4f);
  EXPECT_NEAR(position().z, start.z, 1e-4f);
  EXPECT_NEAR(glm::dot(forward(), facing), 1.0f, 1e-5f);
}

TEST_F(CharacterMechanicsTest, GroundedDownwardSpeedGrowsAndResetsWhenAirborne) {
  mechanics->gravityForce = 0.0f;
  StepFor(10.0f);
  // On the floor the value falls by about 1 per second, so ten seconds lead from 0 to -10.
  EXPECT_NEAR(mechanics->gravityForce, -10.0f, 0.05f);
  // Off an edge: the next step finds no floor under it.
  player->transform().SetPosition({0.0f, 5.0f, 0.0f});
  StepFor(0.02f);
  EXPECT_FLOAT_EQ(mechanics->gravityForce, CharacterMechanics::kAirborneGravity);
}

TEST_F(CharacterMechanicsTest, ACharacterSunkBelowTheFloorIsPutBackUp) {
  // With no ground in the physics world, nothing but the mechanics' own height reset can lift the
  // character from y = -1. Its x and z must survive that reset.
  world.physics().SetGroundHeight(std::nullopt);
  player->transform().SetPosition({3.0f, -1.0f, -2.0f});
  StepFor(0.02f);
  EXPECT_NEAR(position().y, CharacterMechanics::kResetHeight, 0.01f);
  EXPECT_NEAR(position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(position().z, -2.0f, 1e-4f);
}

TEST_F(CharacterMechanicsTest, ANonNumberSpeedWalksAtTheStartingSpeed) {
  mechanics->_speedMove = NAN;
  const glm::vec3 start = position();
  Stick({1.0f, 0.0f});
  StepFor(0.5f);
  // Half a second at the starting speed of 4 gives 2 units, so NaN is replaced before it can reach
  // the position.
  EXPECT_NEAR(position().x - start.x, 2.0f, 0.05f);
}

TEST_F(CharacterMechanicsTest, NoSpeedFromDataWalksFasterThanTheMostOrMakesThePositionInfinite) {
  const struct {
    float speed;
    float unitsInHalfASecond;
  } rows[] = {
      {3.4e38f, CharacterMechanics::kMaxSpeed * 0.5f},
      {INFINITY, 2.0f},  // not a speed: the starting one
      {-5.0f, 0.0f},
  };
  // The rows share one character, which is why the distance is measured from each row's own start.
  // A negative speed counts as standing still rather than walking backward.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.speed);
    mechanics->_speedMove = row.speed;
    const glm::vec3 start = position();
    Stick({1.0f, 0.0f});
    StepFor(0.5f);
    const glm::vec3 end = position();
    ASSERT_TRUE(std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z));
    EXPECT_NEAR(end.x - start.x, row.unitsInHalfASecond, 0.1f);
  }
}

TEST(CharacterAnimator, AnAbsurdSceneSpeedIsLoggedAndHeldAtTheMost) {
  PlayerWorld yard;
  // Capture has to be on before the scene loads, because the warning is logged during the load.
  yard.world.log().SetCapture(true);
  CharacterAnimator* animator = nullptr;
  yard.world.scene().Load([&](engine::Scene& scene) {
    animator = &scene.CreateObject("Player").AddComponent<CharacterAnimator>();
    animator->normalSpeed = 3.4e38f;
  });
  EXPECT_EQ(animator->normalSpeed, CharacterMechanics::kMaxSpeed);
  EXPECT_TRUE(yard.world.log().Contains("Player: normalSpeed 3.4e+38 is outside 0..50; using 50"));
}

TEST_F(CharacterMechanicsTest, TheUpgradedSpeedArrivesAtTheNextCarryingChange) {
  animator->SetNormalSpeed(20);
  // The new speed waits in the animator until PlayerCarryingStatus passes it on, so the mechanics
  // still walk at the starting 4 here.
  EXPECT_FLOAT_EQ(mechanics->_speedMove, 4.0f);
  animator->PlayerCarryingStatus(true);
  EXPECT_FLOAT_EQ(mechanics->_speedMove, 5.0f) << "carrying does not slow the player";
  const glm::vec3 start = position();
  Stick({0.0f, 1.0f});
  StepFor(1.0f);
  EXPECT_NEAR(position().z - start.z, 5.0f, 0.05f);
}

// The worker has no CharacterMechanics, so its speed is read from the animator's own _speedMove.
// Level 20 raises the free speed to 5, but carrying uses 3.2 whatever the level is, and dropping
// the load brings the 5 back.
TEST(CharacterAnimator, AWorkerCarriesAtAFixedSpeedAndWalksFreeAtItsOwn) {
  PlayerWorld w;
  CharacterAnimator* worker = nullptr;
  w.world.scene().Load([&](engine::Scene& scene) {
    worker = &scene.CreateObject("Worker").AddComponent<CharacterAnimator>();
  });
  worker->SetNormalSpeed(20);
  EXPECT_FLOAT_EQ(worker->normalSpeed, 5.0f);
  worker->PlayerCarryingStatus(true);
  EXPECT_FLOAT_EQ(worker->_speedMove, 3.2f);
  worker->PlayerCarryingStatus(false);
  EXPECT_FLOAT_EQ(worker->_speedMove, 5.0f);
}

}  // namespace
}  // namespace game
