/*
 * Checks how a camera turns its public fields into usable values: the vertical field of view, the
 * near and far planes and the point it looks at. Unusable settings are replaced and logged as
 * warnings, which the tests collect through the world's log sink. Where activation matters, the
 * object is switched off while its fields are filled in and then on again, so the camera becomes
 * active with those values.
 */
#include "engine/graphics/camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

TEST(Camera, ValuesThatCannotMakeAViewFallBackAndAreLoggedOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float fieldOfView, nearClip, farClip;
    float wantFieldOfView, wantNear, wantFar;
    int warnings;
  };
  // The angle and the planes are judged apart. A bad angle becomes 40 and leaves the planes alone;
  // one bad plane, or a near plane beyond the far one as in 10 and 5, replaces both with 0.3 and
  // 300. With all three NaN that makes two warnings, not three.
  const Case cases[] = {
      {60.0f, 0.5f, 100.0f, 60.0f, 0.5f, 100.0f, 0},
      {0.0f, 0.5f, 100.0f, 40.0f, 0.5f, 100.0f, 1},
      {180.0f, 0.5f, 100.0f, 40.0f, 0.5f, 100.0f, 1},
      {nan, 0.5f, 100.0f, 40.0f, 0.5f, 100.0f, 1},
      {60.0f, 0.0f, 100.0f, 60.0f, 0.3f, 300.0f, 1},
      {60.0f, 10.0f, 5.0f, 60.0f, 0.3f, 300.0f, 1},
      {60.0f, 0.5f, std::numeric_limits<float>::infinity(), 60.0f, 0.3f, 300.0f, 1},
      {nan, nan, nan, 40.0f, 0.3f, 300.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fieldOfView) + " " + std::to_string(c.nearClip) + " " +
                 std::to_string(c.farClip));
    std::vector<std::string> warnings;
    WorldOptions options;
    // The sink holds a reference to the list, so the list is declared before the world and
    // outlives it.
    options.logSink = [&](Log::Level level, std::string_view text) {
      if (level == Log::Level::kWarning) warnings.emplace_back(text);
    };
    World world(std::move(options));
    GameObject& object = world.scene().CreateObject("Camera");
    // Adding the camera to an active object would make it active with its default values, before
    // the case's own are set.
    object.SetActive(false);
    auto& camera = object.AddComponent<Camera>();
    camera.fieldOfView = c.fieldOfView;
    camera.nearClip = c.nearClip;
    camera.farClip = c.farClip;
    object.SetActive(true);
    EXPECT_EQ(camera.verticalFieldOfView(), c.wantFieldOfView);
    EXPECT_EQ(camera.nearPlane(), c.wantNear);
    EXPECT_EQ(camera.farPlane(), c.wantFar);
    // Counted after the three getters have run, so a getter that logged the same problem again
    // would fail here.
    EXPECT_EQ(warnings.size(), static_cast<std::size_t>(c.warnings));
    for (const std::string& warning : warnings) {
      EXPECT_THAT(warning, ::testing::HasSubstr("Camera \"Camera\""));
    }
  }
}

TEST(Camera, AHorizontalFieldOfViewSpansTheWidthOfAPortraitScreenAndTheHeightOfAWideOne) {
  World world;
  GameObject& object = world.scene().CreateObject("Camera");
  auto& camera = object.AddComponent<Camera>();
  camera.fieldOfViewAxis = FieldOfViewAxis::kHorizontal;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Tangent of half the angle: degrees times pi over 360 is the half angle in radians, so 30 gives
  // tan(15°), about 0.268.
  const auto halfTan = [](float degrees) { return std::tan(degrees * 3.14159265f / 360.0f); };
  struct Case {
    float fieldOfView, aspect, wantVertical;
  };
  // Below an aspect of 1 the half tangent is divided by the aspect: 0.268 / 0.5625 is 0.476, the
  // tangent of 25.47°, so 50.94° in full. From 1 upwards, and for 0 or NaN, the angle is used for
  // the height as it is. At 0.001 the result would be about 179.6°, which is held to 170.
  const Case cases[] = {
      {30.0f, 9.0f / 16.0f, 50.942f},
      {30.0f, 9.0f / 19.5f, 60.275f},
      {30.0f, 9.0f / 21.0f, 64.028f},
      {30.0f, 1.0f, 30.0f},
      {30.0f, 16.0f / 9.0f, 30.0f},
      {30.0f, 0.0f, 30.0f},
      {30.0f, nan, 30.0f},
      {30.0f, 0.001f, 170.0f},
      {0.0f, 9.0f / 16.0f, 65.810f},  // the default 40 across
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fieldOfView) + " at " + std::to_string(c.aspect));
    camera.fieldOfView = c.fieldOfView;
    EXPECT_NEAR(camera.verticalFieldOfView(c.aspect), c.wantVertical, 1e-2f);
  }
  // The same width on every portrait screen: the height's tangent grows as the screen narrows.
  camera.fieldOfView = 30.0f;
  // Multiplying the height's half tangent by the aspect gives that of the width, which must come
  // out as tan(15°) for each shape of screen.
  for (const float aspect : {9.0f / 16.0f, 9.0f / 20.0f, 9.0f / 21.0f}) {
    EXPECT_NEAR(halfTan(camera.verticalFieldOfView(aspect)) * aspect, halfTan(30.0f), 1e-5f);
  }
  camera.fieldOfViewAxis = FieldOfViewAxis::kVertical;
  EXPECT_EQ(camera.verticalFieldOfView(9.0f / 21.0f), 30.0f) << "a vertical angle stays";
}

TEST(Camera, TheSightTargetStandsAboveAnActiveFocusAndABrokenHeightIsLogged) {
  std::vector<std::string> warnings;
  WorldOptions options;
  options.logSink = [&](Log::Level level, std::string_view text) {
    if (level == Log::Level::kWarning) warnings.emplace_back(text);
  };
  World world(std::move(options));
  GameObject& player = world.scene().CreateObject("Player");
  player.transform().SetPosition({2.0f, 0.0f, -3.0f});
  GameObject& object = world.scene().CreateObject("Camera");
  // Kept inactive so that the NaN height is already in place on activation, which is when the
  // warning is expected.
  object.SetActive(false);
  auto& camera = object.AddComponent<Camera>();
  EXPECT_FALSE(camera.SightTarget()) << "no focus";
  camera.focus = &player;
  camera.focusHeight = std::numeric_limits<float>::quiet_NaN();
  object.SetActive(true);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("focus height"));
  // The broken height counts as 0, so the target is the focus's own position.
  EXPECT_EQ(camera.SightTarget(), glm::vec3(2.0f, 0.0f, -3.0f));
  // Changed while the camera is active: the next call uses it, with no need to activate the camera
  // again, and y goes from 0 to 1.
  camera.focusHeight = 1.0f;
  EXPECT_EQ(camera.SightTarget(), glm::vec3(2.0f, 1.0f, -3.0f));
  player.SetActive(false);
  EXPECT_FALSE(camera.SightTarget()) << "an inactive focus";
  world.scene().Destroy(player);
  // A frame of zero length runs after Destroy, so that the camera is asked about a focus the scene
  // has already dealt with.
  world.Frame(0.0f);
  EXPECT_FALSE(camera.SightTarget()) << "a destroyed focus";
}

}  // namespace
}  // namespace engine
