/*
 * Checks how animation keys turn into poses, in two layers. The first tests call Sample and
 * ClipTime directly on small key lists and clips built by hand. The later ones read clips and a
 * controller from JSON, give an object an animator, run a world frame by frame and compare the
 * transforms and the log. Expected values come from the same linear arithmetic in both layers, and
 * each test reads its data before making the object that plays it.
 */
#include "engine/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/rotation.h"
#include "tests/engine/animation/animation_fixture.h"

namespace engine {
namespace {

// The product is the turn that leads from b to a, so its angle is 0 when both rotations agree.
// Normalizing keeps rounding in the product from skewing the angle.
float DegreesBetween(glm::quat a, glm::quat b) {
  return glm::degrees(glm::angle(glm::normalize(a * glm::inverse(b))));
}

TEST(AnimationClip, VectorKeysInterpolateLinearlyJumpAtEqualTimesAndHoldTheEnds) {
  const std::vector<VectorKey> keys = {
      {1.0f, {0, 0, 0}}, {2.0f, {10, 0, 0}}, {2.0f, {20, 0, 0}}, {3.0f, {20, 4, 0}}};
  struct Row {
    float time;
    glm::vec3 expected;
    const char* why;
  };
  // A sample weighs its two neighbours by time: at 1.75 that is (1.75 - 1) / (2 - 1) = 0.75 of the
  // way to x = 10. At 2.5 the left neighbour is the second key at 2, so x stays 20 and y is half
  // of 4.
  const Row rows[] = {
      {0.0f, {0, 0, 0}, "before the first key: the first key"},
      {1.5f, {5, 0, 0}, "halfway between two keys"},
      {1.75f, {7.5f, 0, 0}, "three quarters of the way"},
      {2.0f, {20, 0, 0}, "of two keys at one time, the later holds from that time"},
      {2.5f, {20, 2, 0}, "after the jump, on to the next key"},
      {9.0f, {20, 4, 0}, "after the last key: the last key"},
  };
  for (const Row& row : rows) {
    const glm::vec3 sampled = Sample(keys, row.time);
    EXPECT_NEAR(glm::distance(sampled, row.expected), 0.0f, 1e-5f) << row.why;
  }
}

TEST(AnimationClip, RotationKeysTurnAtEvenSpeedAlongTheShorterArc) {
  const std::vector<RotationKey> quarter = {{0.0f, Euler({0, 0, 0})}, {1.0f, Euler({0, 90, 0})}};
  EXPECT_NEAR(DegreesBetween(Sample(quarter, 0.25f), Euler({0, 22.5f, 0})), 0.0f, 0.01f)
      << "a quarter of the time, a quarter of the turn";
  // The shorter arc is 20 degrees long, so half the time covers 10 of them. Blending the raw
  // angles would give (350 + 10) / 2 = 180 instead.
  const std::vector<RotationKey> acrossZero = {{0.0f, Euler({0, 350, 0})},
                                               {1.0f, Euler({0, 10, 0})}};
  EXPECT_NEAR(DegreesBetween(Sample(acrossZero, 0.5f), Euler({0, 0, 0})), 0.0f, 0.01f)
      << "from 350 to 10 degrees goes through 0, not 180";
}

TEST(AnimationClip, ActiveKeysAreStepsAndLoopingWrapsTheClipTime) {
  const std::vector<FlagKey> keys = {{0.5f, true}, {1.0f, false}};
  EXPECT_TRUE(Sample(keys, 0.0f)) << "before the first key: the first key";
  EXPECT_TRUE(Sample(keys, 0.99f)) << "no blending between flags";
  // A key takes effect at its own time, not just after it.
  EXPECT_FALSE(Sample(keys, 1.0f));

  AnimationClip clip;
  clip.length = 2.0f;
  EXPECT_FLOAT_EQ(ClipTime(clip, 5.0), 2.0f) << "a clip that does not loop holds its end";
  clip.loop = true;
  // Looping takes the remainder, 5 - 2 * 2 = 1.
  EXPECT_FLOAT_EQ(ClipTime(clip, 5.0), 1.0f);
}

using AnimationClipPlaying = testing::AnimationTest;

TEST_F(AnimationClipPlaying, KeysPoseTheObjectAndItsChildrenByPathThenHoldTheEnd) {
  // The path "." is the animated object itself; other paths name children from it downwards,
  // separated by slashes.
  ASSERT_EQ(Read(R"({"clips": {"Open": {"length": 1, "curves": {
                       ".":         {"position": [[0, [0, 0, 0]], [1, [0, 0, 8]]]},
                       "Body":      {"scale": [[0, [1, 1, 1]], [1, [3, 3, 3]]]},
                       "Body/Door": {"rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
                       "Body/Lamp": {"active": [[0, false], [0.5, true]]}}}},
                     "controllers": {"Door": {"states": {"Open": {"clip": "Open"}},
                                              "default": "Open"}}})"),
            "");
  GameObject& truck = Animated("Truck", "Door");
  GameObject& body = world_.scene().CreateObject("Body", &truck.transform());
  GameObject& door = world_.scene().CreateObject("Door", &body.transform());
  GameObject& lamp = world_.scene().CreateObject("Lamp", &body.transform());

  // Four frames reach a quarter of the clip: z is 0.25 * 8 = 2 and the scale 1 + 0.25 * 2 = 1.5.
  Run(0.25);
  EXPECT_NEAR(truck.transform().localPosition().z, 2.0f, 1e-5f);
  EXPECT_NEAR(body.transform().localScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(DegreesBetween(door.transform().localRotation(), Euler({0, 22.5f, 0})), 0.0f, 0.01f);
  EXPECT_FALSE(lamp.activeSelf());
  Run(0.25);
  EXPECT_TRUE(lamp.activeSelf()) << "switched on at 0.5 s";

  // This ends 1.5 s in, past the length of 1, so the last keys must have been applied although no
  // frame needs to sample beyond them.
  Run(1.0);
  EXPECT_NEAR(truck.transform().localPosition().z, 8.0f, 1e-5f);
  EXPECT_NEAR(body.transform().localScale().y, 3.0f, 1e-5f);
  EXPECT_NEAR(DegreesBetween(door.transform().localRotation(), Euler({0, 90, 0})), 0.0f, 0.01f);

  truck.transform().SetLocalPosition({5, 0, 0});
  Run(0.25);
  EXPECT_EQ(truck.transform().localPosition(), glm::vec3(5, 0, 0))
      << "a clip that has reached its end leaves the pose to the game";
}

TEST_F(AnimationClipPlaying, APathThatNamesNoChildIsLoggedOnceAndTheOtherKeysStillPlay) {
  ASSERT_EQ(Read(R"({"clips": {"Lift": {"length": 1, "loop": true, "curves": {
                       "Arm":  {"position": [[0, [0, 0, 0]], [1, [0, 4, 0]]]},
                       "Body": {"position": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}}}},
                     "controllers": {"Lift": {"states": {"Up": {"clip": "Lift"}},
                                              "default": "Up"}}})"),
            "");
  GameObject& first = Animated("First", "Lift");
  GameObject& body = world_.scene().CreateObject("Body", &first.transform());
  Animated("Second", "Lift");
  // The clip time is 2.25 - 2 = 0.25, which puts Body at 0.25 * 2 = 0.5.
  Run(2.25);  // three loops started over two objects
  EXPECT_NEAR(body.transform().localPosition().y, 0.5f, 1e-5f);
  // Second has no Arm either, so one line in all shows that neither a new loop nor another object
  // repeats the message.
  EXPECT_EQ(LogLines("\"Arm\", which is no child"), 1);
}

}  // namespace
}  // namespace engine
