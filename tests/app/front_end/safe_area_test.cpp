#include <gtest/gtest.h>

#include "app/front_end/front_end.h"
#include "engine/ui/canvas.h"
#include "render/ui/canvas_layout.h"

namespace app {
namespace {

// A preview's insets must reach the layout exactly as a phone's would: each on its own edge.
TEST(SafeAreaPreview, TheInsetsPlaceTheCanvasAsThePhonesOwnWould) {
  struct Case {
    SafeAreaInsets insets;
    glm::vec2 origin;
    glm::vec2 canvasSize;  // reference pixels
  };
  // 1080x2340 is wider in reference pixels than 1080x1920: the canvas keeps its width.
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0}, {1080, 2340}},
      {{132, 0, 102, 0}, {0, 132}, {1080, 2106}},
      {{0, 0, 2340 - 1920, 0}, {0, 0}, {1080, 1920}},
      // Side insets (a phone on its side) narrow it; it then scales down to keep 1080 across.
      {{0, 40, 0, 140}, {140, 0}, {1080, 2340 * 1080.0f / 900.0f}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.insets.top + 10 * test.insets.left);
    render::ScreenMetrics screen;
    screen.size = {1080, 2340};
    screen.insetTop = 7;  // the screen's own insets are replaced, not added to
    const render::CanvasLayout layout =
        render::LayoutCanvas(WithSafeArea(screen, test.insets), engine::Canvas::kDefaultResolution);
    ASSERT_TRUE(layout.drawable());
    EXPECT_FLOAT_EQ(layout.origin.x, test.origin.x);
    EXPECT_FLOAT_EQ(layout.origin.y, test.origin.y);
    EXPECT_NEAR(layout.size.x, test.canvasSize.x, 0.01f);
    EXPECT_NEAR(layout.size.y, test.canvasSize.y, 0.5f);
  }
}

}  // namespace
}  // namespace app
