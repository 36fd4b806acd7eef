/*
 * Drives a character capsule through small yards of floors, walls, boxes and triggers, and checks
 * where its feet end up. A test places colliders and the player, calls Move directly or through a
 * component during a fixed step, then reads the feet position, grounded state, collision flags or
 * velocity. Expected stops are worked out from the geometry, usually a face's coordinate less the
 * capsule's radius. Tests that call Move directly need no step to see the feet change, while
 * trigger reports are read after a step.
 */
#include "engine/physics/character_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/rotation.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using testing::PhysicsYard;
using ::testing::UnorderedElementsAre;

/// A yard with a character: radius 0.5, height 2, feet at its object's origin.
struct Walk : PhysicsYard {
  // Declared before controller because members initialise in that order and the controller is
  // added to this object. The world both live in belongs to the base struct, so it exists first.
  GameObject& player = Object("Player", {0, 0, 0});
  CharacterController& controller = player.AddComponent<CharacterController>();

  glm::vec3 feet() const { return player.transform().position(); }
  void Repeat(int times, glm::vec3 delta) {
    for (int i = 0; i < times; ++i) controller.Move(delta);
  }
};

TEST(CharacterController, StandsOnTheGroundPlaneOrFallsWhenThereIsNone) {
  for (const bool ground : {true, false}) {
    Walk walk;
    // Without a ground height nothing stops the fall: 2 - 40 * 0.1 = -2. With one, the feet stop
    // at 0 halfway through the same moves.
    if (!ground) walk.physics().SetGroundHeight(std::nullopt);
    walk.player.transform().SetPosition({0, 2, 0});
    walk.Repeat(40, {0, -0.1f, 0});
    EXPECT_NEAR(walk.feet().y, ground ? 0.0f : -2.0f, 1e-4f) << "ground " << ground;
    EXPECT_EQ(walk.controller.isGrounded(), ground);
    if (ground) {
      // A zero move has no downward part to hit the floor with, yet it must not clear the grounded
      // state.
      walk.controller.Move({0, 0, 0});
      EXPECT_TRUE(walk.controller.isGrounded()) << "standing still on the floor still stands";
    }
  }
}

TEST(CharacterController, StandsOnASolidBoxAndFallsWhenItWalksOffTheEdge) {
  Walk walk;
  // Centred at 0.5 and 1 high, so its top is at y = 1; its x edges are at -2 and 2.
  walk.Box("Platform", {0, 0.5f, 0}, {4, 1, 4}, false);
  walk.player.transform().SetPosition({0, 1.5f, 0});
  walk.Repeat(10, {0, -0.1f, 0});
  EXPECT_NEAR(walk.feet().y, 1.0f, 1e-4f) << "on the platform's top";
  EXPECT_TRUE(walk.controller.isGrounded());
  EXPECT_TRUE(walk.controller.collisionFlags() & kCollisionBelow);

  // Walk until the capsule has left the edge at x = 2 (its centre past 2.5).
  walk.Repeat(30, {0.1f, 0, 0});
  // Thirty moves of 0.1 reach x = 3. Past 2.5 the capsule's rear, 0.5 behind its centre, no longer
  // hangs over the platform.
  EXPECT_GT(walk.feet().x, 2.5f);
  EXPECT_NEAR(walk.feet().y, 1.0f, 1e-4f) << "no gravity in these moves";
  EXPECT_FALSE(walk.controller.isGrounded()) << "nothing under it any more";
  // Asks for 2 units down where there is 1 to fall, so the floor has to absorb the rest.
  walk.Repeat(20, {0, -0.1f, 0});
  EXPECT_NEAR(walk.feet().y, 0.0f, 1e-4f) << "down on the yard's floor";
  EXPECT_TRUE(walk.controller.isGrounded());
}

TEST(CharacterController, StandingStillAFallOfAnySpeedCostsOneSubStep) {
  // Gravity keeps growing while a character stands: an hour's fall speed must cost what a
  // moment's does, and leave it standing where it stood.
  for (const bool onBox : {false, true}) {
    for (const float fall : {-0.01f, -1000.0f}) {
      Walk walk;
      if (onBox) walk.Box("Platform", {0, 0.5f, 0}, {4, 1, 4}, false);
      const float floor = onBox ? 1.0f : 0.0f;
      walk.player.transform().SetPosition({0, floor, 0});
      // The counter belongs to the physics world and keeps running, so the cost of one Move is the
      // difference around it.
      const std::uint64_t before = walk.physics().controllerSubSteps();
      // The small sideways part shows that a blocked fall, however large, doesn't eat the rest of
      // the move.
      walk.controller.Move({0.05f, fall, 0});
      const std::string what =
          (onBox ? "on a box, fall " : "on the ground, fall ") + std::to_string(fall);
      EXPECT_EQ(walk.physics().controllerSubSteps() - before, 1u) << what;
      EXPECT_NEAR(walk.feet().y, floor, 1e-4f) << what;
      EXPECT_NEAR(walk.feet().x, 0.05f, 1e-5f) << what;
      EXPECT_TRUE(walk.controller.isGrounded()) << what;
      EXPECT_TRUE(walk.controller.collisionFlags() & kCollisionBelow) << what;
      EXPECT_NEAR(walk.controller.velocity().y, 0.0f, 1e-3f) << what;
    }
  }
}

TEST(CharacterController, AFastFallOntoAThinBoxLandsOnItsTop) {
  Walk walk;
  // Its top is at 0.95 + 0.05 = 1.0. A fall of 1000 in one move is far longer than the 0.1
  // thickness, so testing the end position alone would miss the shelf.
  walk.Box("Shelf", {0, 0.95f, 0}, {4, 0.1f, 4}, false);
  walk.player.transform().SetPosition({0, 3, 0});
  walk.controller.Move({0, -1000, 0});
  EXPECT_NEAR(walk.feet().y, 1.0f, 1e-4f) << "not through it to the ground";
  EXPECT_TRUE(walk.controller.isGrounded());
}

TEST(CharacterController, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Walk walk;
  walk.Box("Wall", {0, 1, 2}, {20, 2, 0.2f}, false);  // its face toward the player at z = 1.9
  // Asks for 5 units along each axis. The wall allows 1.9 - 0.5 = 1.4 along z, and the full 5
  // along x must survive.
  walk.Repeat(50, {0.1f, 0, 0.1f});
  EXPECT_NEAR(walk.feet().z, 1.4f, 1e-3f) << "held off the face by its radius";
  EXPECT_NEAR(walk.feet().x, 5.0f, 1e-3f) << "the part of the move along the wall is kept";
  EXPECT_NEAR(walk.feet().y, 0.0f, 1e-4f);
  EXPECT_TRUE(walk.controller.collisionFlags() & kCollisionSides);
}

TEST(CharacterController, StopsAtEachKindOfSolidAndWalksThroughTriggers) {
  struct Case {
    const char* what;
    std::function<Collider&(PhysicsYard&)> make;
    float stopX;  // where the feet end after walking 4 units along +x
  };
  const Case cases[] = {
      {"sphere",
       [](PhysicsYard& y) -> Collider& {
         // Centred at the height of the capsule's middle, so contact comes at 3 - 0.5 - 0.5 = 2.
         return y.Sphere("S", {3, 1, 0}, 0.5f, false);
       },
       2.0f},
      {"capsule",
       [](PhysicsYard& y) -> Collider& {
         // Radius and height stay at their defaults; the expected stop at 2 relies on a default
         // radius of 0.5. Raising the centre by 1 puts the shape beside the character.
         auto& c = y.Object("C", {3, 0, 0}).AddComponent<CapsuleCollider>();
         c.SetCenter({0, 1, 0});
         return c;
       },
       2.0f},
      // Turned 45 degrees, the unit box points a corner at the player, sqrt(1/2) before x = 3.
      {"turned box",
       [](PhysicsYard& y) -> Collider& {
         auto& b = y.Box("B", {3, 1, 0}, {1, 2, 1}, false);
         b.transform().SetEulerAngles({0, 45, 0});
         return b;
       },
       3.0f - 0.70710678f - 0.5f},
      {"trigger",
       [](PhysicsYard& y) -> Collider& {
         // The same place and size as the solid box before its turn, so the trigger flag is what
         // lets the walk run its full 40 * 0.1 = 4.
         return y.Box("T", {3, 1, 0}, {1, 2, 1}, true);
       },
       4.0f},
  };
  for (const Case& c : cases) {
    Walk walk;
    c.make(walk);
    walk.Repeat(40, {0.1f, 0, 0});
    EXPECT_NEAR(walk.feet().x, c.stopX, 2e-3f) << c.what;
    EXPECT_NEAR(walk.feet().z, 0.0f, 1e-3f) << c.what << ": met head on, no slide";
  }
}

TEST(CharacterController, IgnoresItsOwnAndCarriedColliders) {
  Walk walk;
  // Wider than the controller's radius of 0.5, so it would hold the character back if the move
  // tested it.
  walk.player.AddComponent<SphereCollider>().SetRadius(1.0f);
  GameObject& load = walk.scene().CreateObject("Load", &walk.player.transform());
  load.transform().SetLocalPosition({0.6f, 1, 0});  // overlapping the capsule, in front of it
  load.AddComponent<BoxCollider>();
  walk.Repeat(10, {0.1f, 0, 0});
  EXPECT_NEAR(walk.feet().x, 1.0f, 1e-4f);
  EXPECT_NEAR(walk.feet().z, 0.0f, 1e-4f);
}

TEST(CharacterController, IsSeenByTriggersItWalksInto) {
  Walk walk;
  walk.Box("Pad", {2, 0, 0}, {1, 0.2f, 1}, true);
  // Settles the starting state, and the Take after it drops whatever that step reported, so the
  // final check sees just the walk's result. The pad begins at x = 1.5, beyond the capsule's reach
  // of 0.5.
  walk.Step();
  walk.Take();
  walk.Repeat(15, {0.1f, 0, 0});
  // The walk ends at x = 1.5, where the capsule spans 1 to 2 and overlaps the pad. This step
  // delivers the enter reports, one to each object, since both carry a journal.
  walk.Step();
  EXPECT_THAT(walk.Take(), UnorderedElementsAre("Pad+Player", "Player+Pad"));
}

/// Moves its controller by `delta` in every fixed step, as a character's movement does.
class Mover : public Component {
 public:
  explicit Mover(glm::vec3 delta) : delta_(delta) {}
  // Looks the controller up on its own object at each step, so a Mover needs a CharacterController
  // beside it.
  void FixedUpdate() override { GetComponent<CharacterController>()->Move(delta_); }

 private:
  glm::vec3 delta_;
};

TEST(CharacterController, VelocityIsWhatTheMoveAchievedOverTheStep) {
  Walk walk;
  walk.Box("Wall", {1.0f, 1, 0}, {0.2f, 2, 4}, false);  // face at x = 0.9: stops the feet at 0.4
  walk.player.AddComponent<Mover>(glm::vec3(0.08f, 0, 0));  // 4 units a second at 0.02 s
  walk.Step();
  EXPECT_NEAR(walk.controller.velocity().x, 4.0f, 1e-3f);
  // Ten more steps ask for 0.8, but after the first step's 0.08 there is room for 0.32. The later
  // steps therefore achieve nothing, and velocity must fall to zero although the requested delta
  // stays the same.
  for (int i = 0; i < 10; ++i) walk.Step();
  EXPECT_NEAR(walk.feet().x, 0.4f, 1e-4f);
  EXPECT_NEAR(walk.controller.velocity().x, 0.0f, 1e-3f) << "pressed against the wall";
}

TEST(CharacterController, AMoveStartsWhereTheCharacterStandsNowNotWhereTheStepLeftIt) {
  struct Case {
    const char* what;
    float startX;
    std::function<void(Walk&, GameObject& rig)> change;  // after the step placed the character
    float stopX;
  };
  const Case cases[] = {
      {"put down nearer the wall", 0.0f,
       [](Walk& walk, GameObject&) {
         // From x = 2 the move asks for 2.5 and must stop at 2.9 - 0.5 = 2.4. A sweep from the old
         // position, x = 0, would end well short of the wall and find nothing.
         walk.player.transform().SetPosition({2, 0, 0});
       },
       2.4f},
      {"carried nearer by its parent", 0.0f,
       [](Walk&, GameObject& rig) {
         rig.transform().SetPosition({2, 0, 0});
       },
       2.4f},
      {"grown", 1.5f, [](Walk& walk, GameObject&) { walk.controller.SetRadius(1.0f); }, 1.9f},
  };
  for (const Case& c : cases) {
    Walk walk;
    walk.Box("Wall", {3.0f, 1, 0}, {0.2f, 2, 4}, false);  // its face at x = 2.9
    GameObject& rig = walk.scene().CreateObject("Rig");
    // Each case uses the parent, though just one moves it: shifting the rig by 2 carries the
    // player along without touching the player's own transform.
    walk.player.transform().SetParent(&rig.transform());
    walk.player.transform().SetPosition({c.startX, 0, 0});
    // Lets physics record the starting pose and size, so that the change which follows makes that
    // record stale.
    walk.Step();
    c.change(walk, rig);
    walk.controller.Move({0.5f, 0, 0});
    EXPECT_NEAR(walk.feet().x, c.stopX, 2e-3f) << c.what;
  }
}

TEST(CharacterController, AMoveThatIsNotANumberLeavesItInPlaceWithOneLogLine) {
  Walk walk;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Five bad moves, not one, so that a message repeated for each call would show up in the count
  // below.
  walk.Repeat(5, {nan, 0, 0});
  EXPECT_EQ(walk.feet(), glm::vec3(0, 0, 0));
  int lines = 0;
  // The yard turns log capture on, which is what makes the lines readable here.
  for (const Log::Line& line : walk.world.log().lines()) {
    lines += line.text.find("CharacterController") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(lines, 1);
  walk.controller.Move({0.1f, 0, 0});
  EXPECT_NEAR(walk.feet().x, 0.1f, 1e-5f) << "and moves again when given a real move";
}

}  // namespace
}  // namespace engine
