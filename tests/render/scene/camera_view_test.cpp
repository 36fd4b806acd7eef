/*
 * Checks how a camera object in a scene becomes a view that maps world points to pixels. The tests
 * build a world, put a camera object in it, ask ViewThroughCamera for the view at a given viewport
 * size, and project known points with WorldToScreen. One test covers an active camera, the other
 * the fallback when the scene's camera object is inactive.
 */
#include "render/scene/camera_view.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/scene/rotation.h"
#include "tests/support/quiet_world.h"

namespace render {
namespace {

TEST(CameraView, ThePointAheadIsTheCentreAndRightAndUpStayThatWayOnScreen) {
  engine::World world(binwright::testing::QuietWorld());
  engine::GameObject& object = world.scene().CreateObject("Camera");
  object.transform().SetPosition({-5.5f, 14.0f, -11.3f});
  object.transform().SetRotation(engine::Euler({48.0f, 26.0f, 0.0f}));
  object.AddComponent<engine::Camera>().backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};

  const CameraView view = ViewThroughCamera(world.scene(), {540.0f, 960.0f});
  EXPECT_EQ(view.background, (engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));
  const glm::vec3 ahead = view.position + view.forward * 10.0f;
  const auto centre = view.WorldToScreen(ahead);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 270.0f, 0.01f);
  EXPECT_NEAR(centre->y, 480.0f, 0.01f);
  // The third component is the distance along the view direction in world units, not a normalised
  // depth: the point was set 10 units ahead.
  EXPECT_NEAR(centre->z, 10.0f, 1e-3f);

  // The world is left-handed: the camera's right must not come out mirrored.
  EXPECT_GT(view.WorldToScreen(ahead + view.right)->x, 270.0f);
  EXPECT_LT(view.WorldToScreen(ahead + view.up)->y, 480.0f) << "y runs down the screen";
  EXPECT_FALSE(view.WorldToScreen(view.position - view.forward)) << "behind the camera";

  // Pitched 48 degrees down toward the player the yard's offset puts it in front of.
  const auto player = view.WorldToScreen({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(player);
  // The line ahead drops 14 units over a length of 14 / sin 48° ≈ 18.84 and meets the ground near
  // (0.03, 0, 0.03) rather than exactly at the origin, hence 3 pixels of tolerance.
  EXPECT_NEAR(player->x, 270.0f, 3.0f);
  EXPECT_NEAR(player->y, 480.0f, 3.0f);
}

TEST(CameraView, WithoutAnActiveCameraTheYardsDefaultViewIsUsed) {
  engine::World world(binwright::testing::QuietWorld());
  engine::GameObject& object = world.scene().CreateObject("Camera");
  object.AddComponent<engine::Camera>();
  object.SetActive(false);
  const CameraView view = ViewThroughCamera(world.scene(), {0.0f, -5.0f});
  EXPECT_EQ(view.position, kDefaultCameraPosition);
  EXPECT_EQ(view.viewport, glm::vec2(1.0f, 1.0f)) << "an unusable viewport is one pixel";
  EXPECT_TRUE(view.WorldToScreen({0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace render
