/*
 * Checks how the camera in a scene becomes a view and where that view puts world points on the
 * screen. Each test builds a world with one camera object, asks ViewThroughCamera for a view at a
 * given viewport, and compares projected points with pixels worked out by hand. Most points are
 * made from the view's own position, forward, right and up, so the expected pixels hold whatever
 * way the camera is turned.
 */
#include "render/scene/camera_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>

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
  // The z of a projected point is its distance ahead in world units, here the 10 that `ahead` was
  // built with.
  EXPECT_NEAR(centre->z, 10.0f, 1e-3f);

  // The world is left-handed: the camera's right must not come out mirrored.
  EXPECT_GT(view.WorldToScreen(ahead + view.right)->x, 270.0f);
  EXPECT_LT(view.WorldToScreen(ahead + view.up)->y, 480.0f) << "y runs down the screen";
  EXPECT_FALSE(view.WorldToScreen(view.position - view.forward)) << "behind the camera";

  // Pitched 48 degrees down toward the player the yard's offset puts it in front of.
  const auto player = view.WorldToScreen({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(player);
  // From (-5.5, 14, -11.3) the origin lies about 48.1 degrees down and 25.9 degrees round, and the
  // camera is set to 48 and 26. The few pixels of tolerance take up that rounding.
  EXPECT_NEAR(player->x, 270.0f, 3.0f);
  EXPECT_NEAR(player->y, 480.0f, 3.0f);
}

TEST(CameraView, AHorizontalFieldOfViewShowsTheSameWidthOnEveryPortraitScreen) {
  engine::World world(binwright::testing::QuietWorld());
  engine::GameObject& object = world.scene().CreateObject("Camera");
  object.transform().SetRotation(engine::Euler({55.0f, 26.0f, 0.0f}));
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = 30.0f;
  camera.fieldOfViewAxis = engine::FieldOfViewAxis::kHorizontal;
  // 22 units ahead, 30 degrees across are 11.79 units; the height follows from the screen's shape.
  const float distance = 22.0f;
  // Half of the 30 degrees lies on each side of the centre, so half the width is 22 * tan(15°),
  // about 5.89.
  const float halfWidth = distance * std::tan(glm::radians(15.0f));
  struct Case {
    glm::vec2 viewport;
    float halfHeight;  // seen at that distance
  };
  const Case cases[] = {
      {{540.0f, 960.0f}, halfWidth * 960.0f / 540.0f},      // 9:16
      {{1080.0f, 1920.0f}, halfWidth * 1920.0f / 1080.0f},  // 9:16, sharper
      {{1080.0f, 2340.0f}, halfWidth * 2340.0f / 1080.0f},  // 9:19.5
      {{1080.0f, 2400.0f}, halfWidth * 2400.0f / 1080.0f},  // 9:20
      {{1080.0f, 2520.0f}, halfWidth * 2520.0f / 1080.0f},  // 9:21
      {{960.0f, 540.0f}, halfWidth},  // landscape: the angle spans the height, the width grows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.viewport.x) + "x" + std::to_string(c.viewport.y));
    const CameraView view = ViewThroughCamera(world.scene(), c.viewport);
    const glm::vec3 ahead = view.position + view.forward * distance;
    // In portrait x / y is below 1 and the maximum keeps halfWidth. At 960 by 540 it is 5.89 * 960
    // / 540, about 10.48, because there the 30 degrees span the height.
    const float width = std::max(halfWidth, halfWidth * c.viewport.x / c.viewport.y);
    EXPECT_NEAR(view.WorldToScreen(ahead - view.right * width)->x, 0.0f, 0.5f) << "left edge";
    EXPECT_NEAR(view.WorldToScreen(ahead + view.right * width)->x, c.viewport.x, 0.5f)
        << "right edge";
    EXPECT_NEAR(view.WorldToScreen(ahead + view.up * c.halfHeight)->y, 0.0f, 0.5f) << "top edge";
  }
}

TEST(CameraView, WithoutAnActiveCameraTheYardsDefaultViewIsUsed) {
  engine::World world(binwright::testing::QuietWorld());
  engine::GameObject& object = world.scene().CreateObject("Camera");
  object.AddComponent<engine::Camera>();
  object.SetActive(false);
  // The camera component exists but its object is inactive, so it must not be picked. The same
  // call passes a viewport of zero width and negative height, which must come out as one by one,
  // so that projecting never divides by an empty size.
  const CameraView view = ViewThroughCamera(world.scene(), {0.0f, -5.0f});
  EXPECT_EQ(view.position, kDefaultCameraPosition);
  EXPECT_EQ(view.viewport, glm::vec2(1.0f, 1.0f)) << "an unusable viewport is one pixel";
  EXPECT_TRUE(view.WorldToScreen({0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace render
