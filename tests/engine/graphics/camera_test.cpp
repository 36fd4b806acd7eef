/*
 * Checks which lens values a Camera accepts and what it puts in place of the others. Each case
 * builds its own World with a sink that collects warnings, sets the fields while the object is
 * inactive, activates it and compares the values the camera then reports.
 */
#include "engine/graphics/camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Camera, ValuesThatCannotMakeAViewFallBackAndAreLoggedOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float fieldOfView, nearClip, farClip;
    float wantFieldOfView, wantNear, wantFar;
    int warnings;
  };
  // The field of view falls back on its own, to 40. The clip distances fall back as a pair, to 0.3
  // and 300, so an endless far plane also discards a valid near plane of 0.5. Each group warns
  // once, hence 2 warnings and not 3 when all three are NaN.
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
    // Declared before `world`, so it outlives the sink that writes to it.
    std::vector<std::string> warnings;
    WorldOptions options;
    options.logSink = [&](Log::Level level, std::string_view text) {
      if (level == Log::Level::kWarning) warnings.emplace_back(text);
    };
    World world(std::move(options));
    GameObject& object = world.scene().CreateObject("Camera");
    // Keeps the camera from coming to life with its default values before those of the case are
    // set.
    object.SetActive(false);
    auto& camera = object.AddComponent<Camera>();
    camera.fieldOfView = c.fieldOfView;
    camera.nearClip = c.nearClip;
    camera.farClip = c.farClip;
    object.SetActive(true);
    EXPECT_EQ(camera.verticalFieldOfView(), c.wantFieldOfView);
    EXPECT_EQ(camera.nearPlane(), c.wantNear);
    EXPECT_EQ(camera.farPlane(), c.wantFar);
    EXPECT_EQ(warnings.size(), static_cast<std::size_t>(c.warnings));
    for (const std::string& warning : warnings) {
      EXPECT_THAT(warning, ::testing::HasSubstr("Camera \"Camera\""));
    }
  }
}

}  // namespace
}  // namespace engine
