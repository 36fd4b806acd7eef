/*
 * Checks the rotation helpers and the Transform hierarchy against poses worked out by hand. The
 * rotation tests pin the axis conventions that the later numbers rest on, such as yaw 90 turning
 * +z to +x. Several transform tests start from the same two unlinked objects and parent them
 * themselves, choosing whether the world or the local pose survives. World poses are remembered
 * between reads, so the order of reads and changes in a test is part of what it checks: a read
 * fills in a pose, and a later change above it must make that pose stale again.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/scene/rotation.h"

namespace engine {
namespace {

// Compares each component within 1e-4, since rotations leave small float errors. It uses EXPECT,
// so a failed check does not stop the test; `what` tells the calls apart in the output.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST(Rotation, EulerAnglesAreDegreesAppliedRollPitchYaw) {
  ExpectNear(Euler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}, "yaw 90 turns forward to right");
  ExpectNear(Euler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}, "pitch 90 looks down");
  ExpectNear(Euler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}, "roll 90 lifts right to up");
  // Pitch takes up to +z, then yaw takes +z to +x. In the opposite order yaw would leave up alone
  // and pitch would end at +z.
  ExpectNear(Euler({90, 90, 0}) * glm::vec3(0, 1, 0), {1, 0, 0}, "pitch before yaw");
  const glm::vec3 angles[] = {{10, 20, 30}, {48, 26, 0}, {0, 270, 0}, {300, 45, 120}, {90, 30, 0}};
  for (glm::vec3 a : angles) {
    const glm::quat back = Euler(EulerAngles(Euler(a)));
    // Compares rotations rather than angles, because different angle triples can mean the same
    // turn, as at pitch 90. The absolute value is needed because q and -q are the same rotation,
    // with a dot product of -1.
    EXPECT_NEAR(std::abs(glm::dot(back, Euler(a))), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z;
  }
  ExpectNear(EulerAngles(Euler({-30, -90, 0})), {330, 270, 0}, "angles wrap into [0, 360)");
}

TEST(Rotation, LookRotationAndInterpolation) {
  ExpectNear(LookRotation({3, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}, "forward");
  ExpectNear(LookRotation({3, 0, 0}) * glm::vec3(0, 1, 0), {0, 1, 0}, "up stays up");
  // Down is parallel to the up axis, so up cannot settle the roll here; the test checks forward
  // alone.
  ExpectNear(LookRotation({0, -2, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}, "straight down");
  ExpectNear(LookRotation({0, 0, 0}) * glm::vec3(0, 0, 1), {0, 0, 1}, "zero: no rotation");
  const glm::quat half = LerpRotation(Euler({0, 0, 0}), Euler({0, 90, 0}), 0.5f);
  EXPECT_NEAR(EulerAngles(half).y, 45.0f, 1e-3f);
  EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
  // Negating a quaternion keeps its rotation, so this is still yaw 350. The short gap from 10 to
  // 350 is 20 degrees and its middle is 0; blending the plain angles would give 180.
  const glm::quat far = LerpRotation(Euler({0, 10, 0}), -Euler({0, 350, 0}), 0.5f);
  EXPECT_NEAR(EulerAngles(far).y, 0.0f, 1e-3f) << "the short way across 0";
}

// A parent at x 10, turned by yaw 90 and scaled by 2, and a child 4 units along world z from it.
// They start unlinked.
struct Hierarchy {
  // Must stay the first member: the references below are initialised from it, in declaration
  // order.
  World world;
  GameObject& parent = world.scene().CreateObject("Parent");
  GameObject& child = world.scene().CreateObject("Child");
  Hierarchy() {
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetPosition({10, 0, 4});
  }
};

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalPose) {
  Hierarchy keep;
  keep.child.transform().SetParent(&keep.parent.transform());
  ExpectNear(keep.child.transform().position(), {10, 0, 4}, "world position kept");
  // The world offset (0, 0, 4) turned back by yaw 90 is (-4, 0, 0), and dividing by the parent's
  // scale 2 gives (-2, 0, 0).
  ExpectNear(keep.child.transform().localPosition(), {-2, 0, 0}, "local position under the parent");
  ExpectNear(keep.child.transform().eulerAngles(), {0, 0, 0}, "world rotation kept");
  ExpectNear(keep.child.transform().lossyScale(), {1, 1, 1}, "world scale kept");

  Hierarchy local;
  local.child.transform().SetParent(&local.parent.transform(), false);
  ExpectNear(local.child.transform().localPosition(), {10, 0, 4}, "local position kept");
  // Scale makes (10, 0, 4) into (20, 0, 8), yaw 90 turns that into (8, 0, -20), and the parent's
  // position adds 10 to x.
  ExpectNear(local.child.transform().position(), {18, 0, -20}, "so the world position moves");
  EXPECT_EQ(local.parent.transform().GetChild(0), &local.child.transform());
}

TEST(Transform, PointsAndDirectionsBetweenSpaces) {
  Hierarchy h;
  const Transform& t = h.parent.transform();
  ExpectNear(t.InverseTransformPoint({10, 0, 4}), {-2, 0, 0}, "inverse point");
  ExpectNear(t.TransformPoint({-2, 0, 0}), {10, 0, 4}, "point");
  ExpectNear(t.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
  ExpectNear(t.InverseTransformDirection({1, 0, 0}), {0, 0, 1}, "inverse direction");
  ExpectNear(t.forward(), {1, 0, 0}, "forward");
  h.child.transform().LookAt({10, 5, 4});
  ExpectNear(h.child.transform().forward(), {0, 1, 0}, "look at a point above");
}

TEST(Transform, AWorldPoseIsWorkedOutOnceAChangeAndEveryChangeReachesTheChildren) {
  Hierarchy h;
  Transform& grandchild = h.world.scene().CreateObject("Grandchild").transform();
  h.child.transform().SetParent(&h.parent.transform());
  grandchild.SetParent(&h.child.transform(), false);
  grandchild.SetLocalPosition({0, 1, 0});
  const Scene& scene = h.world.scene();
  ExpectNear(grandchild.position(), {10, 1, 4}, "under both");
  // The position read above has already worked out all three poses, so the count from here on
  // covers only what later changes cause.
  const std::uint64_t worked = scene.worldMatricesComputed();
  for (int i = 0; i < 100; ++i) {
    (void)grandchild.position();
    (void)grandchild.rotation();
    (void)h.child.transform().lossyScale();
  }
  EXPECT_EQ(scene.worldMatricesComputed(), worked) << "reading a still pose works nothing out";

  // Each kind of change, at the top, reaches the bottom.
  h.parent.transform().SetPosition({0, 0, 0});
  ExpectNear(grandchild.position(), {0, 1, 4}, "after the parent moved");
  h.parent.transform().SetLocalScale({1, 1, 1});
  // The child's local x of -2 now gives z 2 instead of 4. Its own local scale is 0.5, from keeping
  // world scale 1 under a parent of scale 2, so the grandchild's height halves too.
  ExpectNear(grandchild.position(), {0, 0.5f, 2}, "after the parent was scaled");
  h.parent.transform().SetEulerAngles({0, 0, 0});
  ExpectNear(grandchild.position(), {-2, 0.5f, 0}, "after the parent turned");
  ExpectNear(grandchild.eulerAngles(), {0, 270, 0}, "and its rotation with it");
  // The parent is at the identity pose by now, so dropping it while keeping the local pose moves
  // nothing. The child and grandchild still have to be worked out again.
  h.child.transform().SetParent(nullptr, false);
  ExpectNear(grandchild.position(), {-2, 0.5f, 0}, "after the middle one left with its local pose");
  // Three changes to the parent each cost three matrices (parent, child, grandchild), and
  // detaching the child costs two: 9 + 2 = 11.
  EXPECT_EQ(scene.worldMatricesComputed(), worked + 3 * 3 + 2)
      << "each change works out the poses below it once";
}

TEST(Transform, TheWorldMatrixIsTranslationTimesRotationTimesScaleUnderTheParents) {
  struct Pose {
    glm::vec3 position;
    glm::vec3 degrees;
    glm::vec3 scale;
  };
  // Uneven and mirrored scales, turns about every axis, and a pose that is no turn at all.
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                        {{3, -2, 7}, {0, 90, 0}, {2, 2, 2}},
                        {{-1.5f, 0.25f, 4}, {30, 45, 60}, {1, 3, 0.5f}},
                        {{10, 0, -10}, {300, 10, 200}, {-1, 2, 1}}};
  World world;
  Transform* parent = nullptr;
  glm::mat4 expected(1.0f);
  for (const Pose& pose : poses) {
    Transform& t = world.scene().CreateObject("Link").transform();
    t.SetParent(parent, false);
    t.SetLocalPosition(pose.position);
    t.SetLocalEulerAngles(pose.degrees);
    t.SetLocalScale(pose.scale);
    // Carries the product down the chain, as each link is parented to the one before. It takes the
    // transform's own localRotation(), so a difference in angle conversion cannot show up here as
    // a matrix error.
    expected =
        expected * (glm::translate(glm::mat4(1.0f), pose.position) *
                    glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), pose.scale));
    const glm::mat4& actual = t.localToWorldMatrix();
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 4; ++row) {
        // Exact equality on purpose: the engine must group the product as parent * (T * R * S),
        // because another grouping can round differently.
        EXPECT_EQ(actual[column][row], expected[column][row])
            << "column " << column << ", row " << row << " of the pose at " << pose.position.x;
      }
    }
    parent = &t;
  }
}

struct CountingWatcher : TransformWatcher {
  int heard = 0;
  void OnTransformChanged(Transform&) override { ++heard; }
};

// A change must travel down even through transforms that are already stale. If it stopped at the
// first stale one, the second move of `top` would never reach the watcher.
TEST(Transform, AWatcherBelowAPoseNobodyReadHearsEveryChange) {
  World world;
  Scene& scene = world.scene();
  Transform& top = scene.CreateObject("Top").transform();
  Transform& middle = scene.CreateObject("Middle", &top).transform();
  Transform& watched = scene.CreateObject("Watched", &middle).transform();
  Transform& elsewhere = scene.CreateObject("Elsewhere").transform();
  CountingWatcher watcher;
  watched.AddWatcher(watcher);

  // Nothing is read between the moves, so every pose above the watcher stays stale.
  top.SetPosition({1, 0, 0});
  top.SetPosition({2, 0, 0});
  middle.SetLocalScale({2, 2, 2});
  EXPECT_EQ(watcher.heard, 3);

  // Moved, watcher and all, under a parent whose pose was never read.
  middle.SetParent(&elsewhere, false);
  // Taken after the re-parenting, so the test does not depend on how many calls SetParent itself
  // causes.
  const int moved = watcher.heard;
  elsewhere.SetPosition({0, 5, 0});
  elsewhere.SetPosition({0, 6, 0});
  EXPECT_EQ(watcher.heard, moved + 2) << "the new parent's moves reach it";
  top.SetPosition({3, 0, 0});
  EXPECT_EQ(watcher.heard, moved + 2) << "the old parent's do not";

  watched.RemoveWatcher(watcher);
  elsewhere.SetPosition({0, 7, 0});
  EXPECT_EQ(watcher.heard, moved + 2);
  ExpectNear(watched.position(), {0, 7, 0}, "the pose still follows without a watcher");
}

// A rotation read refreshes part of a pose while the rest stays stale. Later changes must still
// get through from that mixed state, for the rotation as well as for scale and position.
TEST(Transform, ReadingOnlyTheRotationStillLetsLaterChangesThrough) {
  Hierarchy h;
  Transform& child = h.child.transform();
  child.SetParent(&h.parent.transform());
  h.parent.transform().SetEulerAngles({0, 0, 0});
  (void)child.rotation();  // the rotation is worked out, the matrices are not
  h.parent.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(child.eulerAngles(), {0, 0, 0}, "a turn after a rotation read");
  h.parent.transform().SetLocalScale({1, 1, 1});
  ExpectNear(child.lossyScale(), {0.5f, 0.5f, 0.5f}, "a new scale after a rotation read");
  // The local (-2, 0, 0) at parent scale 1, turned by yaw 90, is (0, 0, 2); adding the parent's x
  // of 10 gives (10, 0, 2).
  ExpectNear(child.position(), {10, 0, 2}, "and the position from both");
}

TEST(Transform, RefusesCyclesAndFindsByPath) {
  World world;
  world.log().SetSink([](Log::Level, std::string_view) {});
  world.log().SetCapture(true);
  GameObject& a = world.scene().CreateObject("A");
  GameObject& b = world.scene().CreateObject("B", &a.transform());
  GameObject& c = world.scene().CreateObject("C", &b.transform());
  // A is already above C, so this would close a loop. The call must log and leave A a root.
  a.transform().SetParent(&c.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_TRUE(world.log().Contains("cannot move"));
  // Find on a transform starts below it, so "A" is not in the path; the scene's Find and path()
  // start at the root.
  EXPECT_EQ(a.transform().Find("B/C"), &c.transform());
  EXPECT_EQ(a.transform().Find("B/X"), nullptr);
  EXPECT_EQ(c.path(), "A/B/C");
  EXPECT_EQ(world.scene().Find("A/B/C"), &c);
}

}  // namespace
}  // namespace engine
