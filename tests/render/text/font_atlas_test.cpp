/*
 * Checks the atlas baked from the real font: its size, the place and field of its glyphs, its
 * kerning, and the errors for files that are no usable font. The fixture shares one loaded atlas
 * among its tests and counts the inked texels of a glyph by turning its texture coordinates back
 * into texels. A smaller atlas that holds just the plate is compared with the full one. The
 * bad-file cases build their bytes in memory, write them to a temporary file and expect the load
 * to fail with a given reason.
 */
#include "render/text/font_atlas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/render/support/refused_file.h"
#include "tests/render/support/test_font.h"

namespace render {
namespace {

using ::testing::HasSubstr;

class FontAtlasTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so a font that fails to load is reported here, ahead
  // of the accessor below that dereferences it.
  static void SetUpTestSuite() { ASSERT_NE(binwright::testing::TestFont(), nullptr); }
  static const FontAtlas& font() { return *binwright::testing::TestFont(); }

  // Texels inside the glyph's outline in its part of the atlas, and whether that part's border
  // lies wholly outside it, as a field that reaches past the outline must.
  struct Inside {
    int texels = 0;
    // Stays true for a glyph without texels, so it means something only together with a count
    // above zero.
    bool borderOutside = true;
  };
  static Inside Count(const Glyph& glyph) {
    // Adding a half rounds to the nearest texel. A bare cast would turn a product of 36.9999 into
    // 36 and shift the cell by one. The width serves for y as well, since the atlas is square.
    const auto texels = [](float uv) { return static_cast<int>(uv * font().width() + 0.5f); };
    const int x0 = texels(glyph.uvMin.x), x1 = texels(glyph.uvMax.x);
    const int y0 = texels(glyph.uvMin.y), y1 = texels(glyph.uvMax.y);
    Inside inside;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // The outline runs at 128: a texel at or above it counts as inside, one below it as
        // outside.
        if (font().pixels()[static_cast<std::size_t>(y) * font().width() + x] < 128) continue;
        ++inside.texels;
        // The upper bounds are exclusive, so the last column and row are x1 - 1 and y1 - 1.
        if (x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1) inside.borderOutside = false;
      }
    }
    return inside;
  }
};

TEST_F(FontAtlasTest, BakesTheRealFontIntoTheSmallestSquareThatHoldsIt) {
  const int size = font().width();
  EXPECT_EQ(font().height(), size);
  EXPECT_GE(size, 128);
  EXPECT_LE(size, 1024);
  // A power of two has a single bit set, which the number below it lacks: 512 & 511 is 0, while
  // 300 & 299 is 296. Zero would pass too, but the lower bound above rules it out.
  EXPECT_EQ(size & (size - 1), 0) << "not a power of two";
  ASSERT_EQ(font().pixels().size(), static_cast<std::size_t>(size) * size);
  // Counts texels the field reaches at all, including those outside the outline with a value from
  // 1 to 127.
  const auto lit = std::count_if(font().pixels().begin(), font().pixels().end(),
                                 [](std::uint8_t texel) { return texel > 0; });
  // Some coverage, but a half-empty atlas means a smaller one would have done.
  EXPECT_GT(lit, font().pixels().size() / 20);
  EXPECT_FLOAT_EQ(font().lineHeight(), FontAtlas::kBakeSize);
  EXPECT_GT(font().ascent(), 0.5f * FontAtlas::kBakeSize);
  EXPECT_LT(font().ascent(), FontAtlas::kBakeSize);
}

TEST_F(FontAtlasTest, PrintableGlyphsSitOnTheBaselineWithTheirFieldUnderTheirUvs) {
  constexpr auto kSpread = static_cast<float>(FontAtlas::kFieldSpread);
  // The visible ASCII characters; the space at 32 is left out because it has no size.
  for (char32_t c = 33; c <= 126; ++c) {
    SCOPED_TRACE(static_cast<char>(c));
    const Glyph& glyph = font().glyph(c);
    EXPECT_GT(glyph.advance, 0.0f);
    EXPECT_LT(glyph.advance, FontAtlas::kBakeSize);
    // The size includes the field's margin on both sides, so anything beyond two spreads is the
    // glyph itself.
    EXPECT_GT(glyph.size.x, 2 * kSpread);
    EXPECT_GT(glyph.size.y, 2 * kSpread);
    EXPECT_LT(glyph.size.y - 2 * kSpread, FontAtlas::kBakeSize);
    // The underscore is drawn under the baseline, so its top need not lie above it.
    if (c != '_') {
      EXPECT_LT(glyph.offset.y, 0.0f) << "the top is above the baseline";
    }
    EXPECT_GE(glyph.uvMin.x, 0.0f);
    EXPECT_GE(glyph.uvMin.y, 0.0f);
    EXPECT_LE(glyph.uvMax.x, 1.0f);
    EXPECT_LE(glyph.uvMax.y, 1.0f);
    // A texel to a bake pixel.
    const glm::vec2 texels = (glyph.uvMax - glyph.uvMin) * static_cast<float>(font().width());
    EXPECT_NEAR(texels.x, glyph.size.x, 0.01f);
    EXPECT_NEAR(texels.y, glyph.size.y, 0.01f);
    // The metrics alone could be right while the coordinates point at the wrong cell, so the field
    // itself is looked at too.
    const Inside inside = Count(glyph);
    EXPECT_GT(inside.texels, 0);
    EXPECT_TRUE(inside.borderOutside);
  }
  const Glyph& h = font().glyph('H');
  const Glyph& g = font().glyph('g');
  // y grows downwards from the baseline. Offset plus size is the bottom of the cell, and taking
  // off one spread gives the bottom of the ink.
  EXPECT_NEAR(h.offset.y + h.size.y - kSpread, 0.0f, 1.0f) << "'H' ends on the baseline";
  EXPECT_GT(g.offset.y + g.size.y - kSpread, 4.0f) << "'g' descends below it";
  // DejaVu Sans: capitals 1493 font units tall in a line of 2384 (ascent 1901, descent 483).
  EXPECT_NEAR(-h.offset.y - kSpread, 1493.0f / 2384.0f * FontAtlas::kBakeSize, 1.0f)
      << "cap height";
  // 1901 / 2384 is about 0.797, and the cap height's ratio above about 0.626. For every 100 pixels
  // of bake size that makes an ascent of 79.7 and capitals 62.6 tall.
  EXPECT_NEAR(font().ascent(), 1901.0f / 2384.0f * FontAtlas::kBakeSize, 0.01f);
}

TEST_F(FontAtlasTest, BlankGlyphsAdvanceButHaveNoSize) {
  for (char32_t blank : {U' ', U'\u00A0'}) {
    const Glyph& glyph = font().glyph(blank);
    // Exactly zero: a blank does not even get the field's margin.
    EXPECT_EQ(glyph.size, glm::vec2(0.0f));
    EXPECT_GT(glyph.advance, 0.0f);
  }
}

TEST_F(FontAtlasTest, CodePointsOutsideTheAtlasShareTheReplacementGlyph) {
  const Glyph& replacement = font().glyph(U'\uFFFD');
  EXPECT_GT(replacement.size.x, 0.0f);
  EXPECT_GT(Count(replacement).texels, 0);
  for (char32_t missing : {U'\0', U'\t', U'\u007F', U'\u009F', U'\u20AC', U'\U0001F600'}) {
    // Compares addresses, not values. Code points without a glyph of their own must lead to the
    // same stored object, so the accessor has to return a reference into the atlas.
    EXPECT_EQ(&font().glyph(missing), &replacement) << std::hex << std::uint32_t{missing};
  }
  for (char32_t latin : {U'\u00E9', U'\u00FF', U'\u00A9'}) {
    EXPECT_NE(&font().glyph(latin), &replacement) << std::hex << std::uint32_t{latin};
    EXPECT_GT(Count(font().glyph(latin)).texels, 0);
  }
  // The accented letter must have a cell of its own and not borrow the plain letter's.
  EXPECT_NE(font().glyph(U'\u00E9').uvMin, font().glyph('e').uvMin);
}

// The field under texel (x, y) of `glyph`'s cell in `atlas`.
std::uint8_t CellTexel(const FontAtlas& atlas, const Glyph& glyph, int x, int y) {
  // Rounds to the nearest texel, as the fixture's count does; the coordinates passed in are
  // relative to this cell.
  const glm::ivec2 cell(glyph.uvMin * static_cast<float>(atlas.width()) + 0.5f);
  return atlas.pixels()[static_cast<std::size_t>(cell.y + y) * atlas.width() + cell.x + x];
}

TEST_F(FontAtlasTest, APlateOnlyAtlasHoldsTheFontsPlateTexelForTexelAndBlankGlyphs) {
  const std::unique_ptr<FontAtlas> plateOnly = FontAtlas::PlateOnly();
  ASSERT_EQ(plateOnly->pixels().size(),
            static_cast<std::size_t>(plateOnly->width()) * plateOnly->height());
  const Glyph& plate = plateOnly->plate();
  // Equal sizes are required first, because the loops below use one plate's size to read from both
  // atlases.
  ASSERT_EQ(plate.size, font().plate().size);
  for (int y = 0; y < static_cast<int>(plate.size.y); ++y) {
    for (int x = 0; x < static_cast<int>(plate.size.x); ++x) {
      // The plate may lie at different places in the two atlases, so texels are compared by their
      // position within the cell.
      ASSERT_EQ(CellTexel(*plateOnly, plate, x, y), CellTexel(font(), font().plate(), x, y))
          << x << ", " << y;
    }
  }
  for (char32_t c : {U'A', U'?', U'\u00E9', U'\uFFFD'}) {
    EXPECT_EQ(plateOnly->glyph(c).size, glm::vec2(0.0f)) << std::hex << std::uint32_t{c};
  }
}

TEST_F(FontAtlasTest, KerningPullsKernedPairsTogetherAndLeavesOthersAlone) {
  EXPECT_LT(font().kerning('A', 'V'), -0.5f);
  EXPECT_LT(font().kerning('T', 'o'), -0.5f);
  EXPECT_FLOAT_EQ(font().kerning('H', 'H'), 0.0f);
  // The euro sign has no glyph here, so it has to kern like the replacement that is drawn for it.
  EXPECT_FLOAT_EQ(font().kerning('A', U'\u20AC'), font().kerning('A', U'\uFFFD'));
}

// Files that are not a usable font, written next to the tests' temporary files.
struct BadFont {
  // Also part of the temporary file's name and of the test's name, so it must be unique among the
  // cases.
  const char* name;
  std::vector<char> bytes;
  std::uintmax_t sparseSize = 0;  // when set, the file is grown to this size without writing it
  const char* why;
};

// Keeps GoogleTest from describing a failing case by its raw bytes.
void PrintTo(const BadFont& bad, std::ostream* out) { *out << bad.name; }

std::vector<char> RealFontBytes(std::size_t keep) {
  std::ifstream in(BINWRIGHT_FONT_FILE, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The smaller of the two lengths is taken because resizing past the end would pad the font with
  // zeros. A `keep` beyond the file's length gives the whole file.
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

std::vector<char> Garbage(std::size_t count) {
  std::vector<char> bytes(count);
  // A fixed start makes the bytes the same on every run, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    // Unsigned arithmetic wraps at 32 bits by definition. The first step leaves 87628868, whose
    // top byte is 5.
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

class FontAtlasBadFileTest : public ::testing::TestWithParam<BadFont> {};

TEST_P(FontAtlasBadFileTest, GivesNoAtlasAndSaysWhichFileAndWhy) {
  const BadFont& bad = GetParam();
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / (std::string("bad_font_") + bad.name);
  {
    // The enclosing block closes the stream, so the bytes are on file before it is resized or
    // loaded.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bad.bytes.data(), static_cast<std::streamsize>(bad.bytes.size()));
  }
  // The added part reads as zeros.
  if (bad.sparseSize > 0) std::filesystem::resize_file(file, bad.sparseSize);
  binwright::testing::ExpectAtlasRefused(file, bad.why);
}

// The cases fail at successive stages: too few bytes, enough bytes of the wrong kind, then a real
// beginning whose remainder is missing. The last one is 67108865 bytes long, one more than 64 MiB,
// and must be refused for its size although it starts like a real font.
INSTANTIATE_TEST_SUITE_P(
    Files, FontAtlasBadFileTest,
    ::testing::Values(BadFont{"empty", {}, 0, "too short"},
                      BadFont{"text", std::vector<char>(200, 'x'), 0, "not a TrueType"},
                      BadFont{"garbage", Garbage(100000), 0, "not a TrueType"},
                      BadFont{"header_only", RealFontBytes(100), 0, "cut off"},
                      BadFont{"half", RealFontBytes(300000), 0, "cut off"},
                      BadFont{"huge", RealFontBytes(100), (64u << 20) + 1, "too large"}),
    [](const ::testing::TestParamInfo<BadFont>& param) { return std::string(param.param.name); });

// Here nothing is written beforehand, so the error comes from opening the file and not from its
// contents.
TEST(FontAtlas, AMissingFileGivesNoAtlasAndSaysWhy) {
  std::string error;
  EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf", error), nullptr);
  EXPECT_THAT(error, HasSubstr("/nonexistent/font.ttf"));
  EXPECT_THAT(error, HasSubstr("cannot be read"));
}

}  // namespace
}  // namespace render
