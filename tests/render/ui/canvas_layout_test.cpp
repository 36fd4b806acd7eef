/*
 * Checks how a screen and a reference resolution turn into a canvas layout: one uniform scale, an
 * origin in pixels and a size in reference units. LayoutCanvas takes the insets off the screen,
 * then uses the smaller of the width and height ratios, so the whole reference fits. ToScreen maps
 * reference units back to pixels. Input that leaves no area gives a layout whose drawable() is
 * false.
 */
#include "render/ui/canvas_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace render {
namespace {

TEST(CanvasLayout, FitsTheReferenceResolutionIntoTheSafeAreaAndCoversAllOfIt) {
  const struct {
    const char* what;
    ScreenMetrics screen;
    float scale;
    // On the notched phone the safe height is 2532 - 141 - 102 = 2289. The ratios are 1170 / 1080
    // = 1.083 and 2289 / 1920 = 1.192, so width sets the scale and the height grows to about 2113
    // units.
    glm::vec2 origin, size;
  } rows[] = {
      {"half the reference", {{540, 960}}, 0.5f, {0, 0}, {1080, 1920}},
      {"the reference", {{1080, 1920}}, 1.0f, {0, 0}, {1080, 1920}},
      // Height decides; the rect widens to the screen's aspect.
      {"landscape", {{1920, 1080}}, 0.5625f, {0, 0}, {1920 / 0.5625f, 1920}},
      // A notch of 141 px and a home bar of 102 px: width decides, the rect is the safe area.
      {"a notched phone",
       {{1170, 2532}, 0, 141, 0, 102},
       1170 / 1080.0f,
       {0, 141},
       {1080, 2289 / (1170 / 1080.0f)}},
      {"insets on the sides", {{2000, 1920}, 100, 0, 820, 0}, 1.0f, {100, 0}, {1080, 1920}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const CanvasLayout layout = LayoutCanvas(row.screen, {1080, 1920});
    ASSERT_TRUE(layout.drawable());
    EXPECT_FLOAT_EQ(layout.scale, row.scale);
    EXPECT_FLOAT_EQ(layout.origin.x, row.origin.x);
    EXPECT_FLOAT_EQ(layout.origin.y, row.origin.y);
    EXPECT_FLOAT_EQ(layout.size.x, row.size.x);
    EXPECT_FLOAT_EQ(layout.size.y, row.size.y);
    // The rect's far corner is the safe area's.
    const glm::vec2 corner = layout.ToScreen(layout.size);
    EXPECT_NEAR(corner.x, row.screen.size.x - row.screen.insetRight, 1e-3f);
    EXPECT_NEAR(corner.y, row.screen.size.y - row.screen.insetBottom, 1e-3f);
  }
}

TEST(CanvasLayout, AScreenWithNoUsableAreaHasNothingToDrawOn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // In the last row the insets take 1200 px from a width of 1080, leaving -120.
  const ScreenMetrics screens[] = {
      {{0, 0}},      {{1080, 0}},  {{-1080, 1920}},
      {{nan, 1920}}, {{inf, inf}}, {{1080, 1920}, 600, 0, 600, 0},
  };
  for (const ScreenMetrics& screen : screens) {
    SCOPED_TRACE(::testing::Message() << screen.size.x << " x " << screen.size.y);
    EXPECT_FALSE(LayoutCanvas(screen, {1080, 1920}).drawable());
  }
  // The reference sides are divisors in the scale, so a zero or NaN side must be refused too.
  EXPECT_FALSE(LayoutCanvas({{1080, 1920}}, {0, 1920}).drawable());
  EXPECT_FALSE(LayoutCanvas({{1080, 1920}}, {nan, 1920}).drawable());
}

TEST(CanvasLayout, InsetsThatAreNegativeOrNotNumbersCountAsNone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The scale alone would not reveal a negative inset being used: the height would be 2020 and
  // width would still decide. The origin and size checks catch it.
  const CanvasLayout layout = LayoutCanvas({{1080, 1920}, nan, -50, nan, -50}, {1080, 1920});
  EXPECT_FLOAT_EQ(layout.scale, 1.0f);
  EXPECT_EQ(layout.origin, glm::vec2(0, 0));
  EXPECT_EQ(layout.size, glm::vec2(1080, 1920));
}

}  // namespace
}  // namespace render
