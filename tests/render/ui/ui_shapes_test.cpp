/*
 * Checks the geometry that images and sliders add to a draw list for a given pixel rectangle.
 * AddImageShape picks a mask and a tint from the sprite name and cuts the rectangle by the fill
 * method and amount; AddSliderShape draws a bar with a filled part over it. The tests examine
 * positions, UVs, colours and total area rather than a fixed vertex layout where the shape is a
 * pie. The list is cleared between cases because shapes add up in it.
 */
#include "render/ui/ui_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/render/ui/ui_test_scene.h"

namespace render {
namespace {

/// Area of the triangles a draw list holds, pixels squared.
float Area(const DrawList2D& list) {
  float area = 0.0f;
  const auto& v = list.vertices();
  const auto& i = list.indices();
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
    const glm::vec2 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
    area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return area;
}

struct UiShapes : ::testing::Test {
  // The image is created from the scene, so the scene member must stay declared before it.
  UiShapes() : image(scene.world.scene().CreateObject("Timer").AddComponent<engine::Image>()) {}

  binwright::testing::UiTestScene scene;
  engine::Image& image;
  DrawList2D list;
  // A wide rectangle, so that a fill that ignored the aspect would show.
  const glm::vec2 min{100, 200};
  const glm::vec2 max{500, 400};
};

TEST_F(UiShapes, AHorizontalFillShowsTheLeftPartWithItsUvsClipped) {
  image.fillMethod = engine::FillMethod::kHorizontal;
  for (float amount : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(amount);
    list.Clear();
    // At 0.25 the rectangle is 100 px wide and its right edge has u = 0.25. The texture is cut off
    // there, not squeezed into the narrower shape.
    image.SetFillAmount(amount);
    AddImageShape(list, min, max, image);
    // A fill of zero must add no geometry at all, not a rectangle without width.
    if (amount == 0.0f) {
      EXPECT_TRUE(list.empty());
      continue;
    }
    ASSERT_EQ(list.vertices().size(), 4u);
    for (const Vertex2D& vertex : list.vertices()) {
      EXPECT_GE(vertex.position.x, min.x);
      EXPECT_LE(vertex.position.x, min.x + 400 * amount + 1e-3f);
      EXPECT_FLOAT_EQ(vertex.uv.x, (vertex.position.x - min.x) / 400);
      EXPECT_FLOAT_EQ(vertex.uv.y, (vertex.position.y - min.y) / 200);
    }
    EXPECT_FLOAT_EQ(list.vertices()[2].position.x, min.x + 400 * amount);
    EXPECT_FLOAT_EQ(Area(list), 400 * 200 * amount);
  }
}

TEST_F(UiShapes, ARadialFillIsAPieClockwiseFromTwelveOClock) {
  image.fillMethod = engine::FillMethod::kRadial;
  image.sprite = "circle";
  // The centre is (300, 300), an exact float value, so the comparison with zero further down can
  // be exact.
  const glm::vec2 centre = (min + max) * 0.5f;
  const float turn = 2 * std::numbers::pi_v<float>;
  for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    SCOPED_TRACE(amount);
    list.Clear();
    image.SetFillAmount(amount);
    AddImageShape(list, min, max, image);
    if (amount == 0.0f) {
      EXPECT_TRUE(list.empty());
      continue;
    }
    for (const DrawCommand2D& command : list.commands()) EXPECT_EQ(command.mask, Mask2D::kCircle);
    float widest = 0.0f;
    for (const Vertex2D& vertex : list.vertices()) {
      // On or inside the rectangle, and with UVs of the whole rectangle so a round sprite clips.
      EXPECT_GE(vertex.position.x, min.x - 1e-3f);
      EXPECT_LE(vertex.position.x, max.x + 1e-3f);
      EXPECT_GE(vertex.position.y, min.y - 1e-3f);
      EXPECT_LE(vertex.position.y, max.y + 1e-3f);
      EXPECT_NEAR(vertex.uv.x, (vertex.position.x - min.x) / 400, 1e-5f);
      EXPECT_NEAR(vertex.uv.y, (vertex.position.y - min.y) / 200, 1e-5f);
      const glm::vec2 out = vertex.position - centre;
      // The pie's centre vertex has no direction, so it takes no part in the angle checks.
      if (out == glm::vec2(0.0f)) continue;
      // Swapping the arguments and negating y puts zero at the top: a point straight to the right
      // gives atan2(1, 0), a quarter turn. The left half comes out negative and is moved up by a
      // full turn. The small tolerance keeps a vertex at 12 o'clock from rounding into a full
      // turn.
      float angle = std::atan2(out.x, -out.y);  // clockwise from 12 o'clock, y down
      if (angle < -1e-4f) angle += turn;
      widest = std::max(widest, angle);
      EXPECT_LE(angle, amount * turn + 1e-4f);
    }
    // A full pie ends at 12 o'clock, where the angle reads as 0 again, so its end cannot be
    // checked this way.
    if (amount < 1.0f) {
      EXPECT_NEAR(widest, amount * turn, 1e-4f) << "the pie reaches its end";
    }
    // Quarter and half turns cut the rectangle into equal parts whatever its aspect.
    if (amount == 0.25f || amount == 0.5f || amount == 1.0f) {
      EXPECT_NEAR(Area(list), 400 * 200 * amount, 1.0f);
    }
  }
  list.Clear();
  image.SetFillAmount(0.25f);
  AddImageShape(list, min, max, image);
  for (const Vertex2D& vertex : list.vertices()) {
    EXPECT_GE(vertex.position.x, centre.x - 1e-3f) << "a quarter lies top-right";
    EXPECT_LE(vertex.position.y, centre.y + 1e-3f);
  }
}

TEST_F(UiShapes, SpritesOtherThanCircleAndFillsOfNoneDrawTheWholeRectangle) {
  image.sprite = "ring";
  // The fill method is left at its default, so the amount must have no effect.
  image.SetFillAmount(0.3f);
  AddImageShape(list, min, max, image);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].mask, Mask2D::kWhite);
  EXPECT_FLOAT_EQ(Area(list), 400 * 200);
}

TEST_F(UiShapes, ASpriteNameMayCarryATintThatMultipliesTheColour) {
  struct Row {
    const char* sprite;
    Mask2D mask;
    glm::u8vec4 color;
  };
  image.color = {1.0f, 1.0f, 1.0f, 0.5f};
  // The tint has no alpha of its own, so the image's 0.5 stays and becomes 128. A tint that cannot
  // be parsed is dropped, while the mask named before it still applies.
  for (const Row& row : {Row{"circle#ff8000", Mask2D::kCircle, {255, 128, 0, 128}},
                         Row{"#0000ff", Mask2D::kWhite, {0, 0, 255, 128}},
                         Row{"circle#nonsense", Mask2D::kCircle, {255, 255, 255, 128}}}) {
    SCOPED_TRACE(row.sprite);
    list.Clear();
    image.sprite = row.sprite;
    AddImageShape(list, min, max, image);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].mask, row.mask);
    EXPECT_EQ(list.vertices()[0].color, row.color);
  }
}

TEST_F(UiShapes, ASliderDrawsItsBarThenTheFilledPartInTheirColours) {
  auto& slider = scene.world.scene().CreateObject("Capacity").AddComponent<engine::Slider>();
  slider.SetRange(0, 40);
  // 10 in a range of 0 to 40 is a quarter, so the filled part is 400 / 4 = 100 px wide.
  slider.SetValue(10);
  slider.color = {0, 1, 0, 1};
  slider.backgroundColor = {0, 0, 0, 0.5f};
  AddSliderShape(list, min, max, slider);
  ASSERT_EQ(list.vertices().size(), 8u);
  EXPECT_EQ(list.vertices()[0].color, glm::u8vec4(0, 0, 0, 128));
  // Vertices 0 to 3 are the bar, which spans the full rectangle whatever the value. Vertices 4 to
  // 7 are the filled part, so it lies on top.
  EXPECT_EQ(list.vertices()[2].position, max);
  EXPECT_EQ(list.vertices()[4].color, glm::u8vec4(0, 255, 0, 255));
  EXPECT_FLOAT_EQ(list.vertices()[6].position.x, min.x + 100);

  list.Clear();
  slider.SetValue(0);
  AddSliderShape(list, min, max, slider);
  EXPECT_EQ(list.vertices().size(), 4u) << "an empty bar has no filled part";
}

}  // namespace
}  // namespace render
