/*
 * Checks the single atlas the interface draws from, which holds the font, a disc and a solid
 * block. A helper maps a mask's own coordinates into the atlas and reads the byte there, so the
 * tests look at masks as a user of the atlas would. With a font the atlas must equal the font's
 * own pixels, the disc being the plate inside them; without one the disc and the block must still
 * be there.
 */
#include "render/ui/ui_atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/vector_relational.hpp>

#include "render/text/font_atlas.h"
#include "tests/render/support/test_font.h"

namespace render {
namespace {

// The atlas's byte under a texture coordinate of `mask`.
std::uint8_t At(const UiAtlas& atlas, Mask2D mask, glm::vec2 uv) {
  const glm::vec2 texel = atlas.Map(mask, uv) * glm::vec2(atlas.width(), atlas.height());
  // Floor instead of a plain cast: a cast would turn -0.3 into 0 and hide a coordinate that falls
  // outside, while floor gives -1 and fails the check below.
  const int x = static_cast<int>(std::floor(texel.x));
  const int y = static_cast<int>(std::floor(texel.y));
  EXPECT_TRUE(x >= 0 && y >= 0 && x < atlas.width() && y < atlas.height()) << x << ", " << y;
  return atlas.pixels()[static_cast<std::size_t>(y) * atlas.width() + x];
}

TEST(UiAtlas, HoldsEveryMaskWhereItsCoordinatesLead) {
  const FontAtlas& font = *binwright::testing::TestFont();
  const UiAtlas atlas(&font);
  ASSERT_EQ(atlas.pixels().size(), static_cast<std::size_t>(atlas.width()) * atlas.height());

  // The font's fields, texel for texel.
  const Glyph& glyph = font.glyph('W');
  // Three points spread over the glyph's cell, one of them close to its left side.
  for (glm::vec2 t : {glm::vec2(0.5f), glm::vec2(0.3f, 0.6f), glm::vec2(0.05f, 0.5f)}) {
    const glm::vec2 uv = glyph.uvMin + t * (glyph.uvMax - glyph.uvMin);
    // The cast drops the fraction, which picks the texel that contains the point.
    const glm::ivec2 texel(uv * static_cast<float>(font.width()));
    EXPECT_EQ(At(atlas, Mask2D::kFont, uv),
              font.pixels()[static_cast<std::size_t>(texel.y) * font.width() + texel.x]);
  }
  // The solid mask is inside wherever it is read.
  for (glm::vec2 uv : {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f, 0.2f)}) {
    // Coordinates 0 and 1 count as well, so the mapping must stay within the block at its very
    // ends and not step onto a neighbouring texel.
    EXPECT_EQ(At(atlas, Mask2D::kWhite, uv), 255);
  }
  // The disc: inside at its middle, outside in its square's corners, its edge half-way across
  // the field where it meets the square's sides.
  EXPECT_EQ(At(atlas, Mask2D::kCircle, {0.5f, 0.5f}), 255);
  for (glm::vec2 corner : {glm::vec2(0.01f), glm::vec2(0.99f), glm::vec2(0.01f, 0.99f)}) {
    EXPECT_EQ(At(atlas, Mask2D::kCircle, corner), 0);
  }
  // Just below the middle of the square's top side. At the plate's 32 levels per texel, the
  // tolerance of 24 is three quarters of a texel.
  EXPECT_NEAR(At(atlas, Mask2D::kCircle, {0.5f, 0.035f}), 128, 24);
}

TEST(UiAtlas, CutsTheCircleFromTheFontsPlateRatherThanAFieldOfItsOwn) {
  const FontAtlas& font = *binwright::testing::TestFont();
  const UiAtlas atlas(&font);
  EXPECT_EQ(atlas.width(), font.width());
  EXPECT_EQ(atlas.height(), font.height());
  // The plain comparison keeps a failure from printing both pixel arrays.
  EXPECT_TRUE(atlas.pixels() == font.pixels());
  const Glyph& plate = font.plate();
  // Corners of the disc's square must stay in the plate's cell, or drawing a circle would show
  // parts of nearby glyphs.
  for (glm::vec2 uv : {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f, 1.0f)}) {
    const glm::vec2 at = atlas.Map(Mask2D::kCircle, uv);
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(at, plate.uvMin)) &&
                glm::all(glm::lessThanEqual(at, plate.uvMax)))
        << "corner " << uv.x << ", " << uv.y << " leaves the plate";
  }
}

TEST(UiAtlas, WithoutAFontStillHoldsTheDiscAndTheBlock) {
  // No font means no plate to cut the disc from, so the atlas has to supply its own.
  const UiAtlas atlas(nullptr);
  EXPECT_EQ(At(atlas, Mask2D::kWhite, {0.5f, 0.5f}), 255);
  EXPECT_EQ(At(atlas, Mask2D::kCircle, {0.5f, 0.5f}), 255);
  EXPECT_EQ(At(atlas, Mask2D::kCircle, {0.01f, 0.01f}), 0);
}

}  // namespace
}  // namespace render
