/*
 * Checks that an image's fill amount is limited to 0..1, whether it comes from a scene file or
 * from a setter call.
 */
#include "engine/ui/image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

TEST(Image, FillAmountStaysWithinZeroAndOneFromCodeAndFromTheScene) {
  World world;
  world.log().SetSink([](Log::Level, std::string_view) {});
  std::string error;
  ASSERT_TRUE(LoadScene(world, "hud.json", R"({"objects": [{"name": "Bar", "components": [
    {"type": "Image", "sprite": "bar", "fillMethod": "radial", "fillAmount": 1.5}]}]})",
                        error))
      << error;
  auto* bar = world.scene().Find("Bar")->GetComponent<Image>();
  EXPECT_EQ(bar->fillMethod, FillMethod::kRadial);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f) << "from the file";
  // NaN needs its own row because comparisons with it are false, so a plain clamp can let it
  // through; it must read as 0. Infinity is merely too large and reads as 1.
  const struct {
    float set;
    float read;
  } rows[] = {{0.25f, 0.25f},
              {-0.5f, 0.0f},
              {2.0f, 1.0f},
              {std::numeric_limits<float>::quiet_NaN(), 0.0f},
              {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& row : rows) {
    bar->SetFillAmount(row.set);
    EXPECT_FLOAT_EQ(bar->fillAmount(), row.read) << row.set;
  }
}

}  // namespace
}  // namespace engine
