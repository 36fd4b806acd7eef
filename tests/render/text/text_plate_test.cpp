/*
 * Checks the rounded plate drawn behind text, first as a disc stored in the font atlas and then as
 * quads laid around a block of text. The first test reads the disc's field texel by texel and
 * takes it through a baked file and back. The second lays out a text, asks for its plate at the
 * same size and alignment, and compares the two outlines once the field's margin is taken off
 * both.
 */
#include "render/text/text_plate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "render/text/font_atlas.h"
#include "tests/render/support/test_font.h"

namespace render {
namespace {

// Valid only if the test font has loaded; the atlas lives until the program ends.
const FontAtlas& Font() { return *binwright::testing::TestFont(); }

// The plate's field at texel (x, y) of its cell.
int PlateTexel(const FontAtlas& font, int x, int y) {
  const Glyph& plate = font.plate();
  // Rounded, since the product of a stored coordinate and the width can fall slightly short of the
  // whole texel.
  const int left = static_cast<int>(std::lround(plate.uvMin.x * font.width()));
  const int top = static_cast<int>(std::lround(plate.uvMin.y * font.height()));
  return font.pixels()[static_cast<std::size_t>(top + y) * font.width() + left + x];
}

TEST(TextPlate, TheAtlasHoldsADiscFieldThatNoCodePointReachesAndTheBakedFileKeeps) {
  const FontAtlas& font = Font();
  const Glyph& plate = font.plate();
  // The cell is the disc's diameter plus the field's margin on both sides.
  constexpr int kSide = 2 * (FontAtlas::kPlateRadius + FontAtlas::kFieldSpread);
  ASSERT_EQ(plate.size, glm::vec2(kSide));
  const glm::vec2 texels = (plate.uvMax - plate.uvMin) * static_cast<float>(font.width());
  EXPECT_NEAR(texels.x, kSide, 0.01f);
  constexpr int kMiddle = kSide / 2;
  constexpr int kRim = FontAtlas::kFieldSpread;  // the first texel inside the disc's edge
  EXPECT_EQ(PlateTexel(font, kMiddle, kMiddle), 255) << "solid inside";
  EXPECT_EQ(PlateTexel(font, 0, 0), 0) << "the corners lie outside";
  // The left, top and right rims. The right one is mirrored: the last texel is kSide - 1, and the
  // rim lies kRim texels further in.
  for (const auto& [x, y] :
       {std::pair{kRim, kMiddle}, {kMiddle, kRim}, {kSide - 1 - kRim, kMiddle}}) {
    // The edge is at 128, and half a texel inward adds 16, so the field changes by 32 per texel.
    EXPECT_NEAR(PlateTexel(font, x, y), 128 + 16, 2) << "half a texel inside the edge";
  }
  // Covers 768 code points, with and without a glyph of their own. None may lead to the plate, or
  // it could turn up as a character in a text.
  for (char32_t c = 0; c < 0x300; ++c) EXPECT_NE(&font.glyph(c), &plate);

  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "_plate.atlas");
  std::string error;
  ASSERT_TRUE(font.SaveBaked(file, error)) << error;
  const std::unique_ptr<FontAtlas> read = FontAtlas::Load(file, error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(read->plate().uvMin, plate.uvMin);
  EXPECT_EQ(read->plate().size, plate.size);
  // The baked file keeps fewer levels than the atlas in memory, hence the tolerance.
  EXPECT_NEAR(PlateTexel(*read, kMiddle, kMiddle), 255, 4);
  std::filesystem::remove(file);
}

TEST(TextPlate, APillWrapsTheTextWhateverItsAlignmentWithRoundEndsBeyondIt) {
  const FontAtlas& font = Font();
  const std::vector<engine::TextRun> runs{{"Level 12", {}}};
  constexpr float kSize = 40.0f;
  const engine::Color red{0.8f, 0.1f, 0.1f, 1.0f};
  const Glyph& plate = font.plate();
  // The column through the disc's middle, where the left and right ends part.
  const float uvMiddle = 0.5f * (plate.uvMin.x + plate.uvMax.x);
  for (const auto alignment : {engine::TextAlignment::kLeft, engine::TextAlignment::kCenter,
                               engine::TextAlignment::kRight}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    const TextBlock block = LayoutText(font, runs, kSize, alignment);
    const std::vector<GlyphQuad> quads = PlateQuads(font, block, kSize, alignment, red);
    // A fatal check, because the quads are read by index below.
    ASSERT_EQ(quads.size(), 3u);
    // The bounds start from the first glyph and grow with the others, so the text must have at
    // least one quad.
    float textLeft = block.quads.front().min.x, textRight = block.quads.front().max.x;
    float textTop = block.quads.front().min.y, textBottom = block.quads.front().max.y;
    for (const GlyphQuad& glyph : block.quads) {
      textLeft = std::min(textLeft, glyph.min.x);
      textRight = std::max(textRight, glyph.max.x);
      textTop = std::min(textTop, glyph.min.y);
      textBottom = std::max(textBottom, glyph.max.y);
    }
    // The three pieces meet edge to edge, all as tall, the middle stretching one column.
    EXPECT_FLOAT_EQ(quads[0].max.x, quads[1].min.x);
    EXPECT_FLOAT_EQ(quads[1].max.x, quads[2].min.x);
    for (const GlyphQuad& quad : quads) {
      EXPECT_FLOAT_EQ(quad.min.y, quads[0].min.y);
      EXPECT_FLOAT_EQ(quad.max.y, quads[0].max.y);
      EXPECT_EQ(quad.color, red);
    }
    EXPECT_EQ(quads[0].uvMin, plate.uvMin);
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, uvMiddle);
    EXPECT_FLOAT_EQ(quads[1].uvMin.x, uvMiddle);
    // The middle piece starts and ends at the same u, so one column of the disc is stretched over
    // its whole width. That keeps the ends round however long the text is.
    EXPECT_FLOAT_EQ(quads[1].uvMax.x, uvMiddle);
    EXPECT_EQ(quads[2].uvMax, plate.uvMax);
    // The pill's edge lies kFieldSpread texels (scaled) inside its quads, as the glyphs' ink
    // lies inside theirs: it must clear the ink by the padding on every side.
    const float height = quads[0].max.y - quads[0].min.y;
    // The quad stretches plate.size.y texels over `height`, so a margin of kFieldSpread texels
    // grows by the same factor: drawn at twice the cell's height, it is twice as wide.
    const float spread = height * FontAtlas::kFieldSpread / plate.size.y;
    const float pillLeft = quads[0].min.x + spread, pillRight = quads[2].max.x - spread;
    const float pillTop = quads[0].min.y + spread, pillBottom = quads[0].max.y - spread;
    // The glyphs' margin scales with the font size instead, from the size they were baked at to
    // the size drawn, so the two margins must be worked out separately.
    const float ink = kSize / FontAtlas::kBakeSize * FontAtlas::kFieldSpread;
    const float pad = kPlatePadding * kSize;
    // The ink starts at textLeft + ink, and the pill has to begin more than the padding to the
    // left of that. The other three sides mirror this.
    EXPECT_LT(pillLeft, textLeft + ink - pad);
    EXPECT_GT(pillRight, textRight - ink + pad);
    EXPECT_LT(pillTop, textTop + ink - pad);
    EXPECT_GT(pillBottom, textBottom - ink + pad);
    // The block's vertical middle is y = 0, so a centred pill reaches as far above it as below and
    // the two edges cancel out.
    EXPECT_NEAR(pillTop + pillBottom, 0.0f, 1e-3f) << "centred on the block";
  }
  const TextBlock block = LayoutText(font, runs, kSize, engine::TextAlignment::kCenter);
  // The text is there, and only the alpha of zero leaves the plate out.
  EXPECT_TRUE(PlateQuads(font, block, kSize, engine::TextAlignment::kCenter, {1, 1, 1, 0}).empty())
      << "a transparent plate is none";
  EXPECT_TRUE(PlateQuads(font, TextBlock{}, kSize, engine::TextAlignment::kCenter, red).empty())
      << "no text, no plate";
}

}  // namespace
}  // namespace render
