/*
 * Checks where a rectangle lands inside its parent, given its anchors, pivot, position and size.
 * The tests set the fields directly or load them from JSON, then call Place with a parent
 * rectangle or read the fields back. Broken values are reported while the scene loads and replaced
 * when the rectangle is placed, so placing can run each frame without filling the log. Coordinates
 * grow to the right and downwards.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

TEST(RectTransform, PlacesItsPivotAtTheAnchorPointAndStretchesBetweenUnequalAnchors) {
  World world;
  RectTransform* rect = nullptr;
  world.scene().Load(
      [&](Scene& scene) { rect = &scene.CreateObject("Panel").AddComponent<RectTransform>(); });
  // A parent 1000 x 2000 whose top-left corner is at (100, 50).
  const RectTransform::Rect parent{{100, 50}, {1100, 2050}};
  // Size is added to the span between the anchors, and position moves the pivot from its place in
  // that span. For "centred" the anchors meet at (600, 1050), and half of 200 x 100 on each side
  // gives (500, 1000) to (700, 1100). For "stretched with a top pivot" the width is 1000 - 100 =
  // 900 around x = 600, and the top is 50 + 60 = 110. In the last row 1000 - 3000 is negative, so
  // the width becomes 0.
  const struct {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 min, max;
  } rows[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {500, 1000},
       {700, 1100}},
      {"moved down and right",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {200, 100},
       {510, 1020},
       {710, 1120}},
      {"top-left corner, pivot top-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {30, 40},
       {200, 100},
       {130, 90},
       {330, 190}},
      {"bottom-right corner, pivot bottom-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-30, -40},
       {200, 100},
       {870, 1910},
       {1070, 2010}},
      {"fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {1100, 2050}},
      {"fills with a margin of 10",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {110, 60},
       {1090, 2040}},
      {"a bar along the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {100, 50}, {1100, 170}},
      {"stretched with a top pivot, moved down",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 60},
       {-100, 120},
       {150, 110},
       {1050, 230}},
      {"margins larger than the span collapse at the pivot",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-3000, -3000},
       {600, 1050},
       {600, 1050}},
  };
  // One component serves all rows, so Place has to work from the current field values and keep
  // nothing from the row before.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    rect->anchorMin = row.anchorMin;
    rect->anchorMax = row.anchorMax;
    rect->pivot = row.pivot;
    rect->position = row.position;
    rect->size = row.size;
    const RectTransform::Rect placed = rect->Place(parent);
    EXPECT_FLOAT_EQ(placed.min.x, row.min.x);
    EXPECT_FLOAT_EQ(placed.min.y, row.min.y);
    EXPECT_FLOAT_EQ(placed.max.x, row.max.x);
    EXPECT_FLOAT_EQ(placed.max.y, row.max.y);
  }
}

TEST(RectTransform, FieldsThatAreNotNumbersFallBackAndAreLoggedOnce) {
  World world;
  world.log().SetSink([](Log::Level, std::string_view) {});
  world.log().SetCapture(true);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RectTransform* rect = nullptr;
  world.scene().Load([&](Scene& scene) {
    rect = &scene.CreateObject("Broken").AddComponent<RectTransform>();
    // The values are mixed on purpose: a fallback replaces only the component that is NaN, so the
    // 5 in position and the 40 in size must survive.
    rect->anchorMin = {nan, 0};
    rect->anchorMax = {nan, 1};
    rect->pivot = {nan, nan};
    rect->position = {nan, 5};
    rect->size = {40, nan};
  });
  // All five fields are broken, yet the component gets a single line that names its object.
  EXPECT_EQ(world.log().lines().size(), 1u);
  EXPECT_TRUE(world.log().Contains("RectTransform \"Broken\""));
  const RectTransform::Rect placed = rect->Place({{0, 0}, {100, 200}});
  // x: centred anchors and pivot, size 40; y: stretched over 0..200 with size 0, moved by 5.
  EXPECT_FLOAT_EQ(placed.min.x, 30);
  EXPECT_FLOAT_EQ(placed.max.x, 70);
  EXPECT_FLOAT_EQ(placed.min.y, 5);
  EXPECT_FLOAT_EQ(placed.max.y, 205);
  EXPECT_EQ(rect->usablePivot(), glm::vec2(0.5f, 0.5f));
  world.Frame(0.1f);
  EXPECT_EQ(world.log().lines().size(), 1u) << "placing logs nothing, frame after frame";
}

TEST(RectTransform, LoadsFromASceneFileBesideASlidersColours) {
  World world;
  world.log().SetSink([](Log::Level, std::string_view) {});
  std::string error;
  // Anchored along the bottom edge with a bottom pivot: the width is the parent's less 80, the
  // height is 60, and the bar sits 40 above the edge.
  ASSERT_TRUE(LoadScene(world, "hud.json", R"({"objects": [{"name": "Bar", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
     "position": [0, -40], "size": [-80, 60]},
    {"type": "Slider", "color": "#00ff00", "backgroundColor": "#00000080"}]}]})",
                        error))
      << error;
  const GameObject& bar = *world.scene().Find("Bar");
  const auto* rect = bar.GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchorMin, glm::vec2(0, 1));
  EXPECT_EQ(rect->anchorMax, glm::vec2(1, 1));
  EXPECT_EQ(rect->pivot, glm::vec2(0.5f, 1));
  EXPECT_EQ(rect->position, glm::vec2(0, -40));
  EXPECT_EQ(rect->size, glm::vec2(-80, 60));
  const auto* slider = bar.GetComponent<Slider>();
  // Six digits give full alpha, while the last two of eight set it: hex 80 is 128 of 255.
  EXPECT_EQ(slider->color, (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(slider->backgroundColor.a, 128 / 255.0f);
}

}  // namespace
}  // namespace engine
