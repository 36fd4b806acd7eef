/*
 * Checks the box animations and the player that runs them. An animation maps a progress t from 0
 * to 1 to a local pose of its target, so the first fixture samples single values of t without any
 * clock. The second fixture replaces the animation with one that records each t it receives, which
 * shows when the player draws, how it ends and what it does to its object afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/rotation.h"
#include "game/recycling/pick_box_scripted_animation.h"
#include "game/recycling/put_box_scripted_animation.h"
#include "game/recycling/scripted_animation_player.h"
#include "game/recycling/shift_box_scripted_animation.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {
namespace {

enum class Kind { kPick, kPut, kShift };

// Builds the animation under test behind the common interface. Shift takes no rotation, so that
// argument goes unused for it.
std::unique_ptr<IScriptedAnimation> Make(Kind kind, engine::GameObject& target, glm::vec3 start,
                                         glm::quat rotation) {
  switch (kind) {
    case Kind::kPick:
      return std::make_unique<PickBoxScriptedAnimation>(&target, start, rotation);
    case Kind::kPut:
      return std::make_unique<PutBoxScriptedAnimation>(&target, start, rotation);
    case Kind::kShift:
      return std::make_unique<ShiftBoxScriptedAnimation>(&target, start);
  }
  return nullptr;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A quaternion and its negative describe the same rotation, hence the absolute value: the dot
// product of two equal unit quaternions is 1 or -1.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

struct BoxAnimationTest : ::testing::Test, RecyclingWorld {
  BoxAnimationTest() { target = &world.scene().CreateObject("Visual"); }
  // Shift leaves the rotation alone: each sample starts from one to keep.
  void Sample(Kind kind, glm::vec3 start, float t) {
    target->transform().SetLocalRotation(kKept);
    // A new animation is made for each sample, so no state carries over between values of t.
    // Position and scale are not reset, which means AnimateFrame has to write both each time, even
    // while the box stands still.
    Make(kind, *target, start, kStartRotation)->AnimateFrame(t);
  }
  glm::vec3 position() const { return target->transform().localPosition(); }
  glm::vec3 scale() const { return target->transform().localScale(); }
  glm::quat rotation() const { return target->transform().localRotation(); }

  const glm::quat kStartRotation = engine::Euler({0.0f, 90.0f, 0.0f});
  const glm::quat kKept = engine::Euler({30.0f, 0.0f, 0.0f});
  engine::GameObject* target = nullptr;
};

constexpr glm::vec3 kStart{2.0f, 0.5f, 0.0f};
constexpr glm::vec3 kNormal{1.0f, 1.0f, 1.0f};
// The squeezed scale at the end of the first leg, narrower and taller than normal.
constexpr glm::vec3 kNarrow{0.8f, 1.3f, 0.8f};

struct PoseCase {
  Kind kind;
  float t;
  glm::vec3 position;
  glm::vec3 scale;
};

TEST_F(BoxAnimationTest, EachAnimationStartsAtTheOffsetPassesItsLegAndRestsAtTheOrigin) {
  // Shift at 0.4 is a third of its first leg: 3.3 × 0.1 of the way to the midpoint.
  const glm::vec3 shifted = kStart + (kStart / 2.0f - kStart) * 0.33f;
  // Scale follows the same 0.33 as position: width 1 - 0.2 × 0.33 = 0.934 and height 1 + 0.3 ×
  // 0.33 = 1.099.
  const glm::vec3 shiftedScale = kNormal + (kNarrow - kNormal) * 0.33f;
  const PoseCase cases[] = {
      {Kind::kPick, 0.0f, kStart, kNormal},
      {Kind::kPick, 0.4f, {1.0f, 1.0f, 0.0f}, kNarrow},
      {Kind::kPick, 1.0f, {}, kNormal},
      {Kind::kPut, 0.0f, kStart, kNormal},
      {Kind::kPut, 0.4f, {1.0f, 1.5f, 0.0f}, kNarrow},
      {Kind::kPut, 1.0f, {}, kNormal},
      {Kind::kShift, 0.0f, kStart, kNormal},
      {Kind::kShift, 0.4f, shifted, shiftedScale},
      {Kind::kShift, 1.0f, {}, kNormal},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " t " << c.t);
    Sample(c.kind, kStart, c.t);
    ExpectNear(position(), c.position);
    ExpectNear(scale(), c.scale);
    if (c.kind == Kind::kShift) {
      ExpectSameRotation(rotation(), kKept);
    } else {
      // The turn towards the identity rotation runs over the whole of t and ignores the legs that
      // position and scale go through.
      ExpectSameRotation(rotation(),
                         engine::LerpRotation(kStartRotation, glm::quat(1, 0, 0, 0), c.t));
    }
  }
}

TEST_F(BoxAnimationTest, PickPeaksAtHeightOneAndPutOneUnitAboveTheStart) {
  struct ApexCase {
    Kind kind;
    glm::vec3 start;
    glm::vec3 apex;
  };
  // A start height of 0 gives both kinds the same apex, so it cannot tell them apart. From 0.5,
  // Pick still peaks at 1 while Put reaches 1.5. Sideways the apex lies at half the start offset,
  // as with -3 and 4 becoming -1.5 and 2.
  const ApexCase cases[] = {
      {Kind::kPick, {2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},
      {Kind::kPut, {2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},
      {Kind::kPick, {2.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}},
      {Kind::kPut, {2.0f, 0.5f, 0.0f}, {1.0f, 1.5f, 0.0f}},
      {Kind::kPut, {-3.0f, 2.0f, 4.0f}, {-1.5f, 3.0f, 2.0f}},
  };
  for (const ApexCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " start "
                                      << c.start.x << "," << c.start.y << "," << c.start.z);
    Sample(c.kind, c.start, 0.4f);
    ExpectNear(position(), c.apex);
    // Halfway down the second leg the box is halfway between apex and origin.
    Sample(c.kind, c.start, 0.6f);
    // For the apex (1, 1.5, 0) this is (0.5, 0.75, 0).
    ExpectNear(position(), c.apex / 2.0f);
  }
}

TEST_F(BoxAnimationTest, ShiftHoldsTheStartPoseUntilThreeTenths) {
  // The bound 0.3 itself is included: the slide is 3.3 × (t - 0.3), which is still zero there.
  for (float t : {0.0f, 0.1f, 0.2f, 0.3f}) {
    SCOPED_TRACE(t);
    Sample(Kind::kShift, kStart, t);
    ExpectNear(position(), kStart);
    ExpectNear(scale(), kNormal);
  }
  // Just past the hold the slide is 3.3 × 0.05 = 0.165, which takes x from 2 to about 1.835.
  Sample(Kind::kShift, kStart, 0.35f);
  EXPECT_LT(position().x, kStart.x);
}

TEST_F(BoxAnimationTest, ShiftSlidesByTheTunedFactorThenLandsFromTheMidpoint) {
  const glm::vec3 middle = kStart / 2.0f;
  // 3.3 × 0.2 = 0.66 of the way, not two thirds.
  Sample(Kind::kShift, kStart, 0.5f);
  // With x going from 2 towards 1, this expects 1.34; exact thirds would give about 1.333, well
  // outside the tolerance.
  ExpectNear(position(), kStart + (middle - kStart) * 0.66f);
  // Just before 0.6 the box is still a hundredth short of the midpoint...
  Sample(Kind::kShift, kStart, 0.5999f);
  EXPECT_NEAR(position().x, kStart.x + (middle.x - kStart.x) * 3.3f * 0.2999f, 1e-4f);
  // 3.3 × 0.2999 is about 0.9897, so x is still near 1.0103.
  EXPECT_GT(position().x - middle.x, 0.009f);
  // ...and the landing leg starts from the midpoint itself.
  Sample(Kind::kShift, kStart, 0.6f);
  // The value 0.6 must already belong to the landing leg. The slide formula would give 3.3 × 0.3 =
  // 0.99 here and leave x at 1.01.
  ExpectNear(position(), middle);
  ExpectNear(scale(), kNarrow);
}

TEST_F(BoxAnimationTest, AGoneTargetIsLeftAlone) {
  // The animation is made while its target exists, and the frame after Destroy lets the removal
  // take effect before the animation is asked to draw.
  auto pick = Make(Kind::kPick, *target, kStart, kStartRotation);
  world.scene().Destroy(*target);
  world.Frame(0.02f);
  pick->AnimateFrame(0.5f);  // must not touch the freed object
  SUCCEED();
}

// Records the progress values it is asked to draw.
class Recording final : public IScriptedAnimation {
 public:
  // The vector is borrowed, so it has to outlive the last frame drawn into it.
  explicit Recording(std::vector<float>& frames) : frames_(frames) {}
  void AnimateFrame(float t) override { frames_.push_back(t); }

 private:
  std::vector<float>& frames_;
};

struct ScriptedAnimationPlayerTest : ::testing::Test, RecyclingWorld {
  ScriptedAnimationPlayerTest() {
    world.scene().Load([&](engine::Scene& scene) {
      box = &scene.CreateObject("Box");
      player = &box->AddComponent<ScriptedAnimationPlayer>();
    });
  }
  void Play(std::vector<float>& frames, float length, bool disable, bool destroy) {
    player->Play(std::make_unique<Recording>(frames), length, disable, destroy);
  }

  engine::GameObject* box = nullptr;
  ScriptedAnimationPlayer* player = nullptr;
};

TEST_F(ScriptedAnimationPlayerTest, DrawsTheStartAtOnceAndTheLastFrameAtExactlyOne) {
  std::vector<float> frames;
  Play(frames, 0.1f, false, false);
  // No world frame has run yet, so Play itself must draw the start.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], 0.0f);
  StepFor(0.2f);
  ASSERT_GE(frames.size(), 5u);
  // The comparison is exact: the last progress has to be cut to 1, not merely come close. The
  // strict increase checked next also means that 1 is drawn once only.
  EXPECT_EQ(frames.back(), 1.0f);
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i], frames[i - 1]);
  const std::size_t drawn = frames.size();
  StepFor(0.1f);
  EXPECT_EQ(frames.size(), drawn) << "an ended animation draws nothing more";
}

TEST_F(ScriptedAnimationPlayerTest, PlayWithoutALengthIsIgnoredAndTheRunningOneContinues) {
  std::vector<float> running;
  Play(running, 0.1f, false, false);
  // NaN needs its own case because it compares false with everything, so a test such as length <=
  // 0 would let it through.
  for (float length : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(length);
    std::vector<float> ignored;
    // The ignored call asks for both end actions. The player being enabled after the running
    // animation ends shows that these flags were not taken over.
    Play(ignored, length, true, true);
    EXPECT_TRUE(ignored.empty());
  }
  StepFor(0.2f);
  EXPECT_EQ(running.back(), 1.0f);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(player->enabled());
}

TEST_F(ScriptedAnimationPlayerTest, AFrameLongerThanTheAnimationEndsItWithItsEndActions) {
  struct EndCase {
    bool disable;
    bool destroy;
  };
  // One frame of 0.1 on a length of 0.05 would put the progress at 2, yet only 0 and 1 may be
  // drawn. All four flag pairs are tried, as destroying has to win when both are set.
  for (const EndCase c :
       {EndCase{true, false}, EndCase{false, true}, EndCase{true, true}, EndCase{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "disable " << c.disable << " destroy " << c.destroy);
    engine::GameObject& object = world.scene().CreateObject("Thrown");
    auto& thrown = object.AddComponent<ScriptedAnimationPlayer>();
    // The handle turns false once the component is destroyed, so it can be tested after the frame,
    // where the plain reference could not be used.
    const engine::Ref<ScriptedAnimationPlayer> handle(&thrown);
    std::vector<float> frames;
    thrown.Play(std::make_unique<Recording>(frames), 0.05f, c.disable, c.destroy);
    world.Frame(0.1f);
    EXPECT_EQ(frames, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(static_cast<bool>(handle), !c.destroy);
    if (handle) {
      EXPECT_EQ(handle->enabled(), !c.disable);
    }
  }
}

TEST_F(ScriptedAnimationPlayerTest, ANewPlayReplacesTheRunningOneWithoutItsEndActions) {
  std::vector<float> first;
  std::vector<float> second;
  // The first play asks to disable and destroy at its end, but is replaced after 0.04 of its 0.1.
  // Neither action may happen later, even though the total time runs well past that end.
  Play(first, 0.1f, true, true);
  StepFor(0.04f);
  Play(second, 0.1f, false, false);
  // Counted after the second Play, so that a single further draw of the first animation would
  // show.
  const std::size_t firstDrawn = first.size();
  StepFor(0.2f);
  EXPECT_EQ(first.size(), firstDrawn);
  EXPECT_EQ(second.back(), 1.0f);
  const engine::Ref<engine::GameObject> handle(box);
  StepFor(0.02f);
  EXPECT_TRUE(handle);
  EXPECT_TRUE(player->enabled());
}

}  // namespace
}  // namespace game
