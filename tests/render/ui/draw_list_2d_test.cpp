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
  list.AddRect({0, 30}, {5, 35}, {});

  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].mask, Mask2D::kWhite);
  EXPECT_EQ(list.commands()[0].indexCount, 12u);
  EXPECT_EQ(list.commands()[1].firstIndex, 12u);
  EXPECT_EQ(list.commands()[1].mask, Mask2D::kFont);
  EXPECT_EQ(list.commands()[2].firstIndex, 18u);
  EXPECT_EQ(list.indices().size(), 24u);
  for (std::uint32_t index : list.indices()) EXPECT_LT(index, list.vertices().size());
}

TEST(DrawList2D, EmptyInvertedOrNotANumberRectanglesAddNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  DrawList2D list;
  list.AddRect({5, 5}, {5, 10}, {});
  list.AddRect({5, 5}, {0, 10}, {});
  list.AddRect({nan, 0}, {10, 10}, {});
  const Vertex2D two[] = {{{0, 0}, {0, 0}, {}}, {{1, 1}, {0, 0}, {}}};
  list.AddConvex(two, Mask2D::kWhite);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.commands().empty());
}

TEST(DrawList2D, ColoursBecomeClampedBytes) {
  EXPECT_EQ(ToBytes({1.0f, 0.5f, 0.0f, 1.0f}), glm::u8vec4(255, 128, 0, 255));
  EXPECT_EQ(ToBytes({2.0f, -1.0f, std::nanf(""), 0.25f}), glm::u8vec4(255, 0, 0, 64));
}

}  // namespace
}  // namespace render
