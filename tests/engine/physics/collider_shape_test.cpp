/*
 * Checks the pure overlap test between spheres, capsules and boxes, and how collider components
 * turn their settings into world shapes. The first half builds shapes by hand and compares each
 * pair's answer with the geometry, in both orders. The second half places a child under a moved,
 * turned and mirrored parent and reads the shapes its colliders produce.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/scene/rotation.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

ColliderShape Sphere(glm::vec3 c, float r) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::kSphere;
  s.center = c;
  s.radius = r;
  return s;
}
// Takes the full height, caps included, and stores half the length between the two end-sphere
// centres. Radius 0.5 and height 2 give 2 / 2 - 0.5 = 0.5. The height must be at least twice the
// radius, or the segment turns negative.
ColliderShape Capsule(glm::vec3 c, float r, float height) {
  ColliderShape s = Sphere(c, r);
  s.kind = ColliderShape::Kind::kCapsule;
  s.halfSegment = height / 2 - r;
  return s;
}
// Takes full edge lengths and an angle in degrees; the shape holds half lengths and radians. Yaw
// is its one rotation, so the box stays upright.
ColliderShape Box(glm::vec3 c, glm::vec3 size, float yawDegrees = 0) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::kBox;
  s.center = c;
  s.halfSize = size / 2.0f;
  s.yaw = glm::radians(yawDegrees);
  return s;
}

TEST(PhysicsShapes, OverlapTestsAgreeWithTheGeometry) {
  struct Case {
    const char* what;
    ColliderShape a, b;
    bool overlap;
  };
  // Many pairs sit close to the limit. Exact touching counts as overlap. The sphere past the
  // corner is 0.3 out on both x and z, so 0.42 from the corner against a radius of 0.35. The
  // capsule's upper end sphere, centred at y = 1.5, is about 0.57 from the box edge at (0.4, 1.9),
  // against 0.5.
  const Case cases[] = {
      {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
      {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
      {"sphere past a box corner, inside its bounds", Sphere({1.3f, 0, 1.3f}, 0.35f),
       Box({0, 0, 0}, {2, 2, 2}), false},
      {"sphere at a box face", Sphere({1.3f, 0, 0}, 0.35f), Box({0, 0, 0}, {2, 2, 2}), true},
      // Turned 45 degrees the box's corner points along +x, reaching sqrt(2).
      {"turned box reaches along its diagonal", Sphere({1.6f, 0, 0}, 0.25f),
       Box({0, 0, 0}, {2, 2, 2}, 45), true},
      {"turned box no longer fills its old corner", Sphere({1.1f, 0, 1.1f}, 0.25f),
       Box({0, 0, 0}, {2, 2, 2}, 45), false},
      {"capsule reaches up to a sphere over its centre", Capsule({0, 1, 0}, 0.5f, 2),
       Sphere({0, 2.2f, 0}, 0.25f), true},
      {"capsule side is its radius, not its height", Capsule({0, 1, 0}, 0.5f, 2),
       Sphere({0.8f, 1, 0}, 0.25f), false},
      {"capsule standing under a box", Capsule({0, 1, 0}, 0.5f, 2), Box({0, 2.5f, 0}, {1, 1, 1}),
       true},
      {"capsule end sphere misses a box edge", Capsule({0, 1, 0}, 0.5f, 2),
       Box({0.9f, 2.4f, 0}, {1, 1, 1}), false},
      {"capsules side by side", Capsule({0, 1, 0}, 0.5f, 2), Capsule({0.99f, 1.5f, 0}, 0.5f, 2),
       true},
      {"capsules one above the other, apart", Capsule({0, 1, 0}, 0.5f, 2),
       Capsule({0, 3.01f, 0}, 0.5f, 2), false},
      {"boxes turned to cross", Box({0, 0, 0}, {4, 1, 0.2f}), Box({0, 0, 1}, {4, 1, 0.2f}, 60),
       true},
      {"boxes side by side, turned apart", Box({0, 0, 0}, {4, 1, 0.2f}),
       Box({0, 0, 1}, {4, 1, 0.2f}, 20), false},
      {"boxes stacked apart", Box({0, 0, 0}, {1, 1, 1}), Box({0, 1.01f, 0}, {1, 1, 1}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlap) << c.what;
    // The answer mustn't depend on which kind of shape comes first.
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlap) << c.what << " (swapped)";
    // The rule holds one way: overlapping shapes need crossing bounds, but crossing bounds prove
    // nothing, as the sphere past the box corner shows.
    if (c.overlap) {
      EXPECT_TRUE(c.a.bounds().Intersects(c.b.bounds())) << c.what << ": bounds";
    }
  }
}

TEST(PhysicsShapes, CollidersFollowTheObjectsWorldPoseAndScale) {
  testing::PhysicsYard yard;
  GameObject& parent = yard.scene().CreateObject("Parent");
  // Added to the turned centre offset of (-1, 0, 0), this gives the expected world centre (9, 0,
  // 0).
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 3, -1});  // mirrored on z: sizes count by magnitude
  GameObject& child = yard.scene().CreateObject("Child", &parent.transform());

  auto& box = child.AddComponent<BoxCollider>();
  box.SetCenter({0, 0, 1});
  box.SetSize({1, 1, 1});
  const ColliderShape b = box.worldShape();
  // The centre (0, 0, 1) is scaled to (0, 0, -1) and turned by the yaw of 90 to (-1, 0, 0).
  EXPECT_NEAR(glm::distance(b.center, glm::vec3(9, 0, 0)), 0.0f, 1e-4f);
  // Half of each size times the parent's scale by magnitude: 2 / 2, 3 / 2 and 1 / 2. These stay in
  // the box's own axes, before the yaw.
  EXPECT_NEAR(b.halfSize.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.halfSize.y, 1.5f, 1e-5f);
  EXPECT_NEAR(b.halfSize.z, 0.5f, 1e-5f);
  EXPECT_NEAR(b.yaw, glm::half_pi<float>(), 1e-4f);
  EXPECT_NEAR(box.bounds().size().x, 1.0f, 1e-4f) << "turned: its x size is its z size";
  EXPECT_NEAR(box.bounds().size().z, 2.0f, 1e-4f);

  auto& sphere = child.AddComponent<SphereCollider>();
  sphere.SetRadius(0.5f);
  // A sphere can't stretch, so one factor has to serve: 0.5 * 3 = 1.5.
  EXPECT_NEAR(sphere.worldShape().radius, 1.5f, 1e-5f) << "the largest axis";

  auto& capsule = child.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(2.0f);
  EXPECT_NEAR(capsule.worldShape().radius, 1.0f, 1e-5f) << "the larger of x and z";
  // Height follows the y scale: 2 * 3 = 6, half of that is 3, less the scaled radius of 1 leaves
  // 2.
  EXPECT_NEAR(capsule.worldShape().halfSegment, 2.0f, 1e-5f) << "height 6, less the radius";

  child.transform().SetLocalEulerAngles({90, 0, 0});
  EXPECT_NEAR(box.worldShape().yaw, glm::half_pi<float>(), 1e-4f)
      << "a tipped object keeps an upright box with its yaw";
}

}  // namespace
}  // namespace engine
