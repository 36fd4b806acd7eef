/*
 * Checks what a SceneFrame gathers from a scene: mesh batches in drawing order, ground shadows,
 * world text and particle quads. The tests put objects into the fixture's world, call Build, which
 * takes a fresh view through the camera and fills the frame, and then read the frame's lists.
 * Build returns a reference to the fixture's single frame, so a later Build changes what an
 * earlier reference shows. Shadows, text and particles are lists of corners, six to a quad.
 */
#include "render/scene/scene_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/rotation.h"
#include "engine/ui/text_label.h"
#include "render/scene/camera_view.h"
#include "render/scene/surface_pattern.h"
#include "render/text/font_atlas.h"
#include "tests/render/support/test_font.h"
#include "tests/support/quiet_world.h"

namespace render {
namespace {

/// A camera 20 units above the origin looking straight down, and a way to put shapes under it.
class SceneFrameTest : public ::testing::Test {
 protected:
  // Since the camera is at height 20 and looks down, a shape at height y is 20 - y units ahead of
  // it: one at y 6 is 14 away, and one at y 40 is behind it. The focus test finds this object by
  // its name, "Camera".
  SceneFrameTest() {
    engine::GameObject& camera = world_.scene().CreateObject("Camera");
    camera.transform().SetPosition({0.0f, 20.0f, 0.0f});
    camera.transform().SetRotation(engine::Euler({90.0f, 0.0f, 0.0f}));
    camera.AddComponent<engine::Camera>();
  }

  // The position is local to `parent`, or to the world when there is none. Every object made here
  // is named "Shape", and the shadow test relies on that name to find and remove the one it made
  // before.
  engine::GameObject& AddShape(engine::Primitive primitive, glm::vec3 position,
                               engine::Color color = {}, engine::GameObject* parent = nullptr) {
    engine::GameObject& object =
        world_.scene().CreateObject("Shape", parent ? &parent->transform() : nullptr);
    object.transform().SetLocalPosition(position);
    object.AddComponent<engine::MeshFilter>().SetPrimitive(primitive);
    object.AddComponent<engine::MeshRenderer>().material.color = color;
    return object;
  }

  /// The frame's batch of `primitive`, which must be there.
  const MeshBatch& BatchOf(engine::Primitive primitive) const {
    const auto found = std::find_if(
        frame_.batches().begin(), frame_.batches().end(),
        [primitive](const MeshBatch* batch) { return batch->mesh.primitive == primitive; });
    // GoogleTest's ASSERT macros need a function that returns void, so a missing batch is recorded
    // with EXPECT and an empty batch is returned, rather than the end iterator being followed.
    // When several batches share the primitive, the first in the frame's order is returned.
    EXPECT_NE(found, frame_.batches().end());
    return found == frame_.batches().end() ? empty_ : **found;
  }

  // The view is taken anew each time, so changes to the camera between two builds count. Without a
  // font the frame gets no labels.
  const SceneFrame& Build(const FontAtlas* font = nullptr) {
    view_ = ViewThroughCamera(world_.scene(), {540.0f, 960.0f});
    frame_.Build(world_.scene(), view_, font);
    return frame_;
  }

  // Declared before the frame so that it is destroyed after it: a batch can hold a pointer to a
  // MeshFilter that lives in this world.
  engine::World world_{binwright::testing::QuietWorld()};
  CameraView view_;
  SceneFrame frame_;
  MeshBatch empty_;
};

TEST_F(SceneFrameTest, BoxesShareOneBatchHoweverManyThereAre) {
  for (const int boxes : {10, 2000}) {
    SCOPED_TRACE(boxes);
    engine::GameObject& pile = world_.scene().CreateObject("Pile");
    for (int i = 0; i < boxes; ++i) {
      // Rows of 40, 0.15 apart: 2000 boxes make 50 rows, x running from -3 to 2.85 and z from -3
      // to 4.35, all inside the view, so nothing is culled. The red channel changes from box to
      // box to show that colour does not split a batch.
      AddShape(engine::Primitive::kBox, {(i % 40) * 0.15f - 3.0f, 0.0f, (i / 40) * 0.15f - 3.0f},
               {0.1f * (i % 10), 0.5f, 0.5f}, &pile);
    }
    AddShape(engine::Primitive::kCapsule, {0.0f, 1.0f, 0.0f}, {}, &pile);
    const SceneFrame& frame = Build();
    ASSERT_EQ(frame.batches().size(), 2u);
    EXPECT_EQ(BatchOf(engine::Primitive::kBox).instances.size(), static_cast<std::size_t>(boxes));
    EXPECT_EQ(BatchOf(engine::Primitive::kCapsule).instances.size(), 1u);
    EXPECT_EQ(frame.culled(), 0u);
    // Without this the first round's 10 boxes and capsule would be counted again in the second,
    // which expects exactly 2000 and 1. The world is then stepped by zero seconds, so no time
    // passes between rounds.
    world_.scene().Destroy(pile);
    world_.Frame(0.0f);
  }
}

TEST_F(SceneFrameTest, EachInstanceKeepsItsPlaceAndColourUnderItsParent) {
  engine::GameObject& parent = AddShape(engine::Primitive::kBox, {2.0f, 0.0f, 0.0f});
  parent.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  AddShape(engine::Primitive::kSphere, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, &parent);
  ASSERT_EQ(Build().batches().size(), 2u);
  const MeshInstance& child = BatchOf(engine::Primitive::kSphere).instances.at(0);
  EXPECT_FLOAT_EQ(child.model[3].x, 4.0f) << "parent at 2, child 1 further at scale 2";
  // Column 0 of the matrix is the shape's x axis. Its length of 2 is the parent's scale, as the
  // child has none of its own.
  EXPECT_FLOAT_EQ(child.model[0].x, 2.0f);
  EXPECT_EQ(child.color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(SceneFrameTest, LeavesOutWhatIsInactiveDisabledShapelessOrOutOfView) {
  // The one box that must remain; each object after it has a single reason to be left out.
  AddShape(engine::Primitive::kBox, {0.0f, 0.0f, 0.0f});
  AddShape(engine::Primitive::kBox, {1.0f, 0.0f, 0.0f}).SetActive(false);
  AddShape(engine::Primitive::kBox, {2.0f, 0.0f, 0.0f})
      .GetComponent<engine::MeshRenderer>()
      ->SetEnabled(false);
  engine::GameObject& shapeless = world_.scene().CreateObject("NoFilter");
  shapeless.AddComponent<engine::MeshRenderer>();
  AddShape(engine::Primitive::kBox, {0.0f, 40.0f, 0.0f});   // behind the camera
  AddShape(engine::Primitive::kBox, {500.0f, 0.0f, 0.0f});  // far to the side
  const SceneFrame& frame = Build();
  ASSERT_EQ(frame.batches().size(), 1u);
  EXPECT_EQ(frame.batches()[0]->instances.size(), 1u);
  // Only the two shapes outside the view count as culled. The inactive, disabled and shapeless
  // ones are passed over without being counted.
  EXPECT_EQ(frame.culled(), 2u);
}

TEST_F(SceneFrameTest, SeeThroughMaterialsAndTexturesDrawInBatchesOfTheirOwnAfterTheOpaque) {
  AddShape(engine::Primitive::kBox, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
  AddShape(engine::Primitive::kBox, {1.0f, 0.0f, 0.0f});
  engine::GameObject& belt = AddShape(engine::Primitive::kBox, {2.0f, 0.0f, 0.0f});
  auto& material = belt.GetComponent<engine::MeshRenderer>()->material;
  material.texture = "stripes";
  material.textureOffset = {0.0f, 0.25f};
  const SceneFrame& frame = Build();
  // All three are boxes, yet transparency and texture each split them: one see-through, one plain,
  // one striped.
  ASSERT_EQ(frame.batches().size(), 3u);
  EXPECT_FALSE(frame.batches()[0]->transparent);
  EXPECT_FALSE(frame.batches()[1]->transparent);
  EXPECT_TRUE(frame.batches()[2]->transparent);
  // Found by texture because the order of the two opaque batches is not what this test is about.
  const auto belts =
      std::find_if(frame.batches().begin(), frame.batches().end(),
                   [](const MeshBatch* batch) { return batch->texture == "stripes"; });
  ASSERT_NE(belts, frame.batches().end());
  // The offset belongs to the instance and not to the batch.
  EXPECT_EQ((*belts)->instances.at(0).textureOffset, glm::vec2(0.0f, 0.25f));
}

TEST_F(SceneFrameTest, APavedFloorDrawsWithThePlainShapesMarkedWithItsPattern) {
  engine::GameObject& floor = AddShape(engine::Primitive::kBox, {0.0f, -0.5f, 0.0f});
  floor.GetComponent<engine::MeshRenderer>()->material.texture = "paving";
  AddShape(engine::Primitive::kBox, {1.0f, 0.5f, 0.0f});
  const SceneFrame& frame = Build();
  ASSERT_EQ(frame.batches().size(), 1u) << "the floor costs no draw of its own";
  const MeshBatch& boxes = *frame.batches()[0];
  EXPECT_EQ(boxes.texture, "") << "a pattern is painted, not sampled";
  ASSERT_EQ(boxes.instances.size(), 2u);
  std::vector<float> patterns;
  // Gathered into a list and compared in any order, since drawing order may put either box first.
  for (const MeshInstance& instance : boxes.instances) patterns.push_back(instance.pattern);
  // An instance carries its pattern as the enum's number turned into a float; 0 marks a plain
  // shape.
  EXPECT_THAT(patterns, ::testing::UnorderedElementsAre(
                            static_cast<float>(static_cast<int>(SurfacePattern::kPaving)), 0.0f));
}

TEST_F(SceneFrameTest, SolidsBetweenTheCameraAndItsFocusAreSeeThroughInOneBatchEach) {
  // The camera looks straight down at a character: what stands over it hides it.
  engine::GameObject& player = world_.scene().CreateObject("Player");
  AddShape(engine::Primitive::kCapsule, {0.0f, 1.0f, 0.0f}, {}, &player);
  // It hangs straight between camera and player, but as a child of the focus it must stay solid.
  AddShape(engine::Primitive::kBox, {0.0f, 8.0f, 0.0f}, {}, &player);  // what it carries
  auto* camera = world_.scene().Find("Camera")->GetComponent<engine::Camera>();
  camera->focus = &player;
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  AddShape(engine::Primitive::kBox, {0.0f, 5.0f, 0.0f}, red);        // over it
  // A unit box centred at x 0.7 begins at x 0.2, so it does not touch the straight line down to
  // the player at x 0, and yet it must count as in the way.
  AddShape(engine::Primitive::kBox, {0.7f, 3.0f, 0.0f}, red);        // over its shoulder
  AddShape(engine::Primitive::kBox, {3.0f, 5.0f, 0.0f}, red);        // beside the way
  AddShape(engine::Primitive::kBox, {0.0f, -2.0f, 0.0f}, red);       // under it, behind
  AddShape(engine::Primitive::kDisc, {0.0f, 6.0f, 0.0f}, red);       // flat
  AddShape(engine::Primitive::kCylinder, {0.0f, 12.0f, 0.0f}, red);  // over it, another shape

  // Reads the frame as it stands when called, so Build has to come first. The values are sorted to
  // make the comparison independent of drawing order.
  const auto alphas = [this](engine::Primitive primitive, bool transparent) {
    std::vector<float> found;
    for (const MeshBatch* batch : frame_.batches()) {
      if (batch->mesh.primitive != primitive || batch->transparent != transparent) continue;
      for (const MeshInstance& instance : batch->instances) found.push_back(instance.color.a);
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  Build();
  const float seeThrough = SceneFrame::kSeeThroughAlpha;
  // The boxes at heights 5 and 3 near the line; their own alpha was 1.
  EXPECT_EQ(alphas(engine::Primitive::kBox, true), (std::vector<float>{seeThrough, seeThrough}));
  EXPECT_EQ(alphas(engine::Primitive::kBox, false), (std::vector<float>{1.0f, 1.0f, 1.0f}))
      << "beside the way, behind the focus and the focus's own stay solid";
  EXPECT_EQ(alphas(engine::Primitive::kCylinder, true), (std::vector<float>{seeThrough}));
  EXPECT_EQ(alphas(engine::Primitive::kDisc, false), (std::vector<float>{1.0f}));
  EXPECT_EQ(alphas(engine::Primitive::kCapsule, false), (std::vector<float>{1.0f}));
  // Solid boxes, capsule and disc make three, see-through boxes and cylinder two more.
  EXPECT_EQ(frame_.batches().size(), 5u) << "one see-through batch per shape, however many";

  // Without a focus in the scene nothing is in the way.
  player.SetActive(false);
  // The camera still points at the player; its being inactive is enough to leave the boxes above
  // it solid.
  Build();
  EXPECT_TRUE(alphas(engine::Primitive::kBox, true).empty());
}

TEST_F(SceneFrameTest, OpaqueShapesComeNearestFirstSoThatWhatTheyHideIsNotShaded) {
  // The camera looks straight down from 20 units up: higher is nearer.
  AddShape(engine::Primitive::kBox, {0.0f, 0.0f, 0.0f}).transform().SetLocalScale({40, 1, 40});
  AddShape(engine::Primitive::kBox, {1.0f, 2.0f, 0.0f}, {0.5f, 0.0f, 0.0f, 1.0f});
  AddShape(engine::Primitive::kSphere, {0.0f, 6.0f, 0.0f});
  AddShape(engine::Primitive::kBox, {-1.0f, 4.0f, 0.0f}, {0.25f, 0.0f, 0.0f, 1.0f});
  AddShape(engine::Primitive::kSphere, {0.0f, 1.0f, 3.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
  const SceneFrame& frame = Build();
  ASSERT_EQ(frame.batches().size(), 3u);
  // The nearest opaque sphere is at height 6, so 14 away, and the nearest box at height 4, so 16
  // away; that puts the spheres' batch first. The half-transparent sphere is in a batch of its own
  // and comes last.
  EXPECT_EQ(frame.batches()[0]->mesh.primitive, engine::Primitive::kSphere);
  EXPECT_EQ(frame.batches()[1]->mesh.primitive, engine::Primitive::kBox);
  const std::vector<MeshInstance>& boxes = frame.batches()[1]->instances;
  ASSERT_EQ(boxes.size(), 3u);
  // The red channel tells the boxes apart: 0.25 was put at height 4, 0.5 at height 2.
  EXPECT_EQ(boxes[0].color.r, 0.25f);
  EXPECT_EQ(boxes[1].color.r, 0.5f);
  EXPECT_EQ(boxes[2].model[0].x, 40.0f) << "the floor under them last";
  EXPECT_TRUE(frame.batches()[2]->transparent);
}

TEST_F(SceneFrameTest, AMeshFromCodeIsABatchOfItsOwnAndAnEmptyOneDrawsNothing) {
  engine::GameObject& ramp = AddShape(engine::Primitive::kBox, {0.0f, 0.0f, 0.0f});
  engine::Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.triangles = {0, 2, 1};
  ASSERT_TRUE(ramp.GetComponent<engine::MeshFilter>()->SetMesh(mesh));
  engine::GameObject& empty = AddShape(engine::Primitive::kBox, {1.0f, 0.0f, 0.0f});
  // A mesh without vertices is accepted, so it is the frame's task to leave it out.
  ASSERT_TRUE(empty.GetComponent<engine::MeshFilter>()->SetMesh(engine::Mesh()));
  const SceneFrame& frame = Build();
  ASSERT_EQ(frame.batches().size(), 1u);
  // A mesh from code is known by the filter that holds it, which also proves that the batch left
  // is the ramp's and not the empty one's.
  EXPECT_EQ(frame.batches()[0]->mesh.dynamic, ramp.GetComponent<engine::MeshFilter>());
}

TEST_F(SceneFrameTest, ShadowsLieOnTheGroundUnderTheirShapeAndFadeWithHeight) {
  // Replaces the current shape with a capsule at `height` and returns its shadow's alpha, or 0
  // when it casts none. A shape named "Shape" must already exist, because the result of Find is
  // dereferenced; the plain box added below serves the first call.
  const auto shadowAlpha = [&](float height) {
    world_.scene().Destroy(*world_.scene().Find("Shape"));
    world_.Frame(0.0f);
    engine::GameObject& body = AddShape(engine::Primitive::kCapsule, {3.0f, height, -2.0f});
    body.GetComponent<engine::MeshRenderer>()->shadow = true;
    const SceneFrame& frame = Build();
    if (frame.shadows().empty()) return 0;
    EXPECT_EQ(frame.shadows().size(), 6u);
    for (const MaskVertex3D& corner : frame.shadows()) {
      // The shadow lies just above y 0 however high the body is; level with a floor there, the two
      // surfaces would fight over the same depth.
      EXPECT_NEAR(corner.position.y, 0.02f, 1e-5f);
      EXPECT_NEAR(corner.position.x, 3.0f, 0.7f);
      EXPECT_NEAR(corner.position.z, -2.0f, 0.7f);
    }
    // The cast makes both returns of the lambda an int, as its deduced return type requires, and
    // lets a failure print a number instead of a character.
    return static_cast<int>(frame.shadows()[0].color.a);
  };
  AddShape(engine::Primitive::kBox, {0.0f, 0.0f, 0.0f});  // a shape without a shadow
  ASSERT_TRUE(Build().shadows().empty());
  const int low = shadowAlpha(1.0f);
  const int high = shadowAlpha(5.0f);
  EXPECT_GT(low, high);
  EXPECT_GT(high, 0);
  EXPECT_EQ(shadowAlpha(12.0f), 0) << "too high to cast one";
}

TEST_F(SceneFrameTest, ALongWallCastsALongThinShadowAlongItsOwnLength) {
  // A wall 20 long and 0.3 thick, turned a quarter round: its shadow runs along z, not a disc
  // as wide as the wall is long.
  engine::GameObject& wall = AddShape(engine::Primitive::kBox, {4.0f, 0.6f, -1.0f});
  // Half of the height 1.2 is 0.6, the y it was placed at, so the wall stands on the ground at y
  // 0.
  wall.transform().SetLocalScale({20.0f, 1.2f, 0.3f});
  // A quarter turn about y carries the wall's local x, its length, onto the world's z.
  wall.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  wall.GetComponent<engine::MeshRenderer>()->shadow = true;
  const SceneFrame& frame = Build();
  ASSERT_EQ(frame.shadows().size(), 6u);
  // Starts inside out, so that the first corner replaces both bounds. The y of these vectors holds
  // the world's z.
  glm::vec2 low(1e9f), high(-1e9f);
  for (const MaskVertex3D& corner : frame.shadows()) {
    low = glm::min(low, glm::vec2(corner.position.x, corner.position.z));
    high = glm::max(high, glm::vec2(corner.position.x, corner.position.z));
  }
  // The shadow reaches 0.65 of the wall's size to each side of its centre: 0.39 across and 26
  // along.
  EXPECT_NEAR(high.x - low.x, 2 * 0.65f * 0.3f, 0.01f) << "across the wall";
  EXPECT_NEAR(high.y - low.y, 2 * 0.65f * 20.0f, 0.01f) << "along the wall";
  EXPECT_NEAR((low.x + high.x) / 2, 4.0f, 1e-4f);
  EXPECT_NEAR((low.y + high.y) / 2, -1.0f, 1e-4f);
}

TEST_F(SceneFrameTest, WorldLabelsTurnedToTheCameraLieInItsPlaneAndScreenLabelsAreLeftOut) {
  const FontAtlas* font = binwright::testing::TestFont();
  ASSERT_TRUE(font);
  engine::GameObject& price = world_.scene().CreateObject("Price");
  price.transform().SetPosition({1.0f, 2.0f, 1.0f});
  auto& label = price.AddComponent<engine::TextLabel>();
  label.space = engine::TextSpace::kWorld;
  // The colour tags are read and not drawn, which leaves the glyphs 1 and 2, at six corners each.
  label.text = "<#ff0000>12</color>";
  label.fontSize = 1.0f;
  label.faceCamera = true;
  // Its space is left at the default; if it were taken in, the count of 12 below would be
  // exceeded.
  world_.scene().CreateObject("Hud").AddComponent<engine::TextLabel>().text = "screen";

  const SceneFrame& frame = Build(font);
  ASSERT_EQ(frame.text().size(), 12u) << "two glyphs";
  for (const MaskVertex3D& corner : frame.text()) {
    EXPECT_NEAR(corner.position.y, 2.0f, 1e-4f) << "a camera looking down sees it flat";
    EXPECT_EQ(corner.color, glm::u8vec4(255, 0, 0, 255));
  }
  EXPECT_TRUE(Build(nullptr).text().empty()) << "no font, no labels";
}

TEST_F(SceneFrameTest, AWorldLabelsPlateComesBeforeItsOutlinedGlyphsInTheTextsOneList) {
  const FontAtlas* font = binwright::testing::TestFont();
  ASSERT_TRUE(font);
  engine::GameObject& full = world_.scene().CreateObject("Full");
  full.transform().SetPosition({0.0f, 2.0f, 0.0f});
  auto& label = full.AddComponent<engine::TextLabel>();
  label.space = engine::TextSpace::kWorld;
  label.text = "MAX";
  label.fontSize = 0.6f;
  label.faceCamera = true;
  label.plate = {1.0f, 0.0f, 0.0f, 1.0f};
  label.outline = {0.0f, 0.0f, 0.0f, 1.0f};

  // A copy, so the corners checked below do not depend on the frame staying as it is.
  const std::vector<MaskVertex3D> text = Build(font).text();
  ASSERT_EQ(text.size(), 6u * (3 + 3)) << "three pieces of plate, three glyphs";
  for (std::size_t i = 0; i < text.size(); ++i) {
    SCOPED_TRACE(i);
    // The plate's three pieces take the first 3 * 6 = 18 corners. They must come first because
    // what is later in the list is drawn over what is earlier, and the glyphs belong on top.
    const bool plate = i < 18;
    EXPECT_EQ(text[i].color, plate ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(255));
    // A plate has no outline, so its outline is zero even though the label sets one; the glyphs
    // carry the label's opaque black.
    EXPECT_EQ(text[i].outline, plate ? glm::u8vec4(0) : glm::u8vec4(0, 0, 0, 255));
    EXPECT_NEAR(text[i].position.y, 2.0f, 1e-4f) << "flat to a camera looking down";
  }
}

TEST_F(SceneFrameTest, AParticleSystemThatPlaysShowsQuadsAtItsObject) {
  engine::GameObject& sparks = world_.scene().CreateObject("Sparks");
  sparks.transform().SetPosition({2.0f, 0.0f, 2.0f});
  auto& system = sparks.AddComponent<engine::ParticleSystem>();
  // With a rate of zero the burst is the only source, so the count is exact.
  system.burst = 5;
  system.rate = 0.0f;
  system.size = 0.2f;
  EXPECT_TRUE(Build().particles().empty());
  system.Play();
  const SceneFrame& frame = Build();
  // The world is not stepped between Play and Build, so the burst has to be there at once, five
  // quads of six corners.
  ASSERT_EQ(frame.particles().size(), 5u * 6u);
  EXPECT_NEAR(frame.particles()[0].position.x, 2.0f, 0.2f);
}

}  // namespace
}  // namespace render
