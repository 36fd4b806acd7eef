/*
 * Covers the list that collects 2D shapes as vertices, indices and draw commands. Each accepted
 * rectangle adds four vertices and six indices, and joins the last command if the mask is the
 * same. Clear starts a new list and may give it a screen size; with one, an opaque rectangle
 * covering that screen becomes the backdrop colour and discards the shapes before it.
 */
#include "render/ui/draw_list_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace render {
namespace {

TEST(DrawList2D, NeighboursOnOneMaskShareACommandAndAMaskChangeStartsOne) {
  DrawList2D list;
  list.AddRect({0, 0}, {10, 10}, {});
  list.AddRect({20, 0}, {30, 10}, {});
  list.AddRect({0, 20}, {5, 25}, {}, Mask2D::kFont);
  // Back on the white mask, yet it must not join the first command: that would draw it before the
  // font rectangle and break the painting order.
  list.AddRect({0, 30}, {5, 35}, {});

  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].mask, Mask2D::kWhite);
  EXPECT_EQ(list.commands()[0].indexCount, 12u);
  EXPECT_EQ(list.commands()[1].firstIndex, 12u);
  EXPECT_EQ(list.commands()[1].mask, Mask2D::kFont);
  EXPECT_EQ(list.commands()[2].firstIndex, 18u);
  EXPECT_EQ(list.indices().size(), 24u);
  // Indices count from the start of the whole list, not from their command's first vertex.
  for (std::uint32_t index : list.indices()) EXPECT_LT(index, list.vertices().size());
}

TEST(DrawList2D, EmptyInvertedOrNotANumberRectanglesAddNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  DrawList2D list;
  list.AddRect({5, 5}, {5, 10}, {});
  list.AddRect({5, 5}, {0, 10}, {});
  list.AddRect({nan, 0}, {10, 10}, {});
  // Two points span no triangle, so a convex shape needs at least three.
  const Vertex2D two[] = {{{0, 0}, {0, 0}, {}}, {{1, 1}, {0, 0}, {}}};
  list.AddConvex(two, Mask2D::kWhite);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.commands().empty());
}

TEST(DrawList2D, AnOpaqueRectangleOverTheWholeScreenIsTheBackdropAndHidesWhatCameBefore) {
  DrawList2D list;
  list.Clear({540, 960});
  list.AddRect({10, 10}, {50, 50}, {1, 0, 0, 1});
  // It overshoots the screen by 2 px on each side, so covering is enough and an exact match is not
  // needed. The colour is kept as bytes: 0.2 * 255 = 51.
  list.AddRect({-2, -2}, {542, 962}, {0.2f, 0.4f, 0.6f, 1});
  EXPECT_TRUE(list.empty()) << "everything under it is hidden";
  ASSERT_TRUE(list.backdrop().has_value());
  EXPECT_EQ(*list.backdrop(), glm::u8vec4(51, 102, 153, 255));
  list.AddRect({10, 10}, {50, 50}, {1, 1, 0, 1}, Mask2D::kFont);
  EXPECT_EQ(list.commands().size(), 1u) << "what comes after is drawn on it";

  // The backdrop belongs to one frame's list; if it outlived Clear, the next frame would keep
  // hiding the scene.
  list.Clear({540, 960});
  EXPECT_FALSE(list.backdrop().has_value());
}

TEST(DrawList2D, WhatDoesNotHideTheWholeScreenIsNoBackdrop) {
  struct Row {
    const char* what;
    glm::vec2 screen;
    glm::vec2 min, max;
    float alpha;
    Mask2D mask;
  };
  // The last row matters because any rectangle around the origin would cover a 0 x 0 screen. A
  // zero size therefore has to mean that no screen is known.
  for (const Row& row : {
           Row{"see-through", {540, 960}, {0, 0}, {540, 960}, 0.99f, Mask2D::kWhite},
           Row{"short of the right edge", {540, 960}, {0, 0}, {539, 960}, 1, Mask2D::kWhite},
           Row{"below the top edge", {540, 960}, {0, 1}, {540, 960}, 1, Mask2D::kWhite},
           Row{"through a round mask", {540, 960}, {0, 0}, {540, 960}, 1, Mask2D::kCircle},
           Row{"on a list without a screen", {0, 0}, {0, 0}, {540, 960}, 1, Mask2D::kWhite},
       }) {
    SCOPED_TRACE(row.what);
    DrawList2D list;
    list.Clear(row.screen);
    list.AddRect(row.min, row.max, {1, 1, 1, row.alpha}, row.mask);
    EXPECT_FALSE(list.backdrop().has_value());
    EXPECT_FALSE(list.empty());
  }
}

TEST(DrawList2D, ColoursBecomeClampedBytes) {
  // Bytes are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, and 0.25 * 255 = 63.75 becomes
  // 64. NaN becomes 0.
  EXPECT_EQ(ToBytes({1.0f, 0.5f, 0.0f, 1.0f}), glm::u8vec4(255, 128, 0, 255));
  EXPECT_EQ(ToBytes({2.0f, -1.0f, std::nanf(""), 0.25f}), glm::u8vec4(255, 0, 0, 64));
}

}  // namespace
}  // namespace render
