/*
 * Lays out text with the shared test font and compares the resulting quads and block size with
 * values worked out from the atlas's own glyphs and kerning. Layout wraps the common case of a
 * single run, and Width is the yardstick for how wide a line should be. Bake pixels become layout
 * units through the factor fontSize / kBakeSize, which recurs throughout. Horizontally the anchor
 * is x = 0, where lines start, centre or end by alignment; vertically the block is centred on y =
 * 0, with y growing downwards. The later tests cover runs, malformed UTF-8, empty input and the
 * limit on length.
 */
#include "render/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "render/text/font_atlas.h"
#include "tests/render/support/test_font.h"

namespace render {
namespace {

using engine::Color;
using engine::TextAlignment;
using engine::TextRun;

constexpr Color kWhite{};
constexpr Color kRed{1, 0, 0, 1};
// Half transparent, so a layout that dropped the alpha would fail the colour test.
constexpr Color kBlue{0, 0, 1, 0.5f};

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(binwright::testing::TestFont(), nullptr); }
  static const FontAtlas& font() { return *binwright::testing::TestFont(); }

  // Lays out `text` as one run. The defaults suit tests that care about neither size nor
  // alignment.
  static TextBlock Layout(const std::string& text, float fontSize = 72.0f,
                          TextAlignment alignment = TextAlignment::kLeft) {
    return LayoutText(font(), {{text, kWhite}}, fontSize, alignment);
  }

  // A line's advance width summed from the atlas, in layout units.
  static float Width(const std::u32string& line, float fontSize) {
    // A line of n characters has n - 1 kerned pairs, so the first adds only its advance. Advances
    // count in full, so this is the distance the pen travels, not the extent of the ink.
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
      width += font().glyph(line[i]).advance;
      if (i > 0) width += font().kerning(line[i - 1], line[i]);
    }
    return width * fontSize / FontAtlas::kBakeSize;
  }
};

TEST_F(TextLayoutTest, AtBakeSizeQuadsAreTheGlyphsAndOtherSizesScaleThem) {
  const TextBlock baked = Layout("H", FontAtlas::kBakeSize);
  ASSERT_EQ(baked.quads.size(), 1u);
  const Glyph& h = font().glyph('H');
  EXPECT_FLOAT_EQ(baked.quads[0].max.x - baked.quads[0].min.x, h.size.x);
  EXPECT_FLOAT_EQ(baked.quads[0].max.y - baked.quads[0].min.y, h.size.y);
  // A left-aligned line starts its pen at 0, so the quad's left edge is just the glyph's offset.
  EXPECT_FLOAT_EQ(baked.quads[0].min.x, h.offset.x);
  EXPECT_EQ(baked.quads[0].uvMin, h.uvMin);
  EXPECT_EQ(baked.quads[0].uvMax, h.uvMax);

  const TextBlock doubled = Layout("H", 2.0f * FontAtlas::kBakeSize);
  ASSERT_EQ(doubled.quads.size(), 1u);
  // Doubling holds for y as well, although the block is centred, because its height and its ascent
  // both grow with the font size.
  EXPECT_FLOAT_EQ(doubled.quads[0].min.x, 2.0f * baked.quads[0].min.x);
  EXPECT_FLOAT_EQ(doubled.quads[0].min.y, 2.0f * baked.quads[0].min.y);
  EXPECT_FLOAT_EQ(doubled.quads[0].max.y, 2.0f * baked.quads[0].max.y);
  EXPECT_EQ(doubled.size, 2.0f * baked.size);
}

struct AlignmentCase {
  TextAlignment alignment;
  float startPerWidth;  // where each line's pen starts, as a share of its width
};

void PrintTo(const AlignmentCase& aligned, std::ostream* out) {
  *out << "start at " << aligned.startPerWidth << " x width";
}

// Inherits the font, Layout and Width from the plain fixture and adds the parameter.
class TextLayoutAlignmentTest : public TextLayoutTest,
                                public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextLayoutAlignmentTest, PlacesEachLineAboutTheAnchorByItsOwnWidth) {
  const float fontSize = 60.0f;
  // The same lines as in the text below, decoded for measuring. Their widths differ widely, so
  // aligning them all by the block's width would fail.
  const std::vector<std::u32string> lines = {U"AVA", U"Watertowers", U"i"};
  const TextBlock block = Layout("AVA\nWatertowers\ni", fontSize, GetParam().alignment);

  std::size_t quad = 0;
  float widest = 0.0f;
  for (const std::u32string& line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    const float width = Width(line, fontSize);
    widest = std::max(widest, width);
    const float start = GetParam().startPerWidth * width;
    const float first = font().glyph(line.front()).offset.x * fontSize / FontAtlas::kBakeSize;
    // Stops the test before the index below can run past the quads.
    ASSERT_LT(quad, block.quads.size());
    EXPECT_NEAR(block.quads[quad].min.x, start + first, 1e-3f);
    // Every glyph here draws, so the line's last quad is its last character's.
    quad += line.size();
    // The last glyph's pen stands one advance before the line's end, so its left edge is at start
    // + width - advance + offset. With start 0, width 100, advance 30 and offset 2 that is 72.
    const float last = (font().glyph(line.back()).offset.x - font().glyph(line.back()).advance) *
                       fontSize / FontAtlas::kBakeSize;
    EXPECT_NEAR(block.quads[quad - 1].min.x, start + width + last, 1e-3f);
  }
  // 3 + 11 + 1 = 15 quads; the line breaks must add none.
  EXPECT_EQ(quad, block.quads.size());
  EXPECT_NEAR(block.size.x, widest, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextLayoutAlignmentTest,
                         ::testing::Values(AlignmentCase{TextAlignment::kLeft, 0.0f},
                                           AlignmentCase{TextAlignment::kCenter, -0.5f},
                                           AlignmentCase{TextAlignment::kRight, -1.0f}));

class TextLayoutLinesTest : public TextLayoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(TextLayoutLinesTest, CentresTheBlockVerticallyWithBaselinesOneFontSizeApart) {
  const int lineCount = GetParam();
  const float fontSize = 72.0f;
  const float scale = fontSize / FontAtlas::kBakeSize;
  // One 'H' per line, so a quad's index is also its line's index.
  std::string text = "H";
  for (int line = 1; line < lineCount; ++line) text += "\nH";
  const TextBlock block = Layout(text, fontSize, TextAlignment::kCenter);

  EXPECT_FLOAT_EQ(block.size.y, static_cast<float>(lineCount) * fontSize);
  ASSERT_EQ(block.quads.size(), static_cast<std::size_t>(lineCount));
  const Glyph& h = font().glyph('H');
  for (int line = 0; line < lineCount; ++line) {
    // The block's top is half its height above 0, and the first baseline lies one ascent below
    // that. Three lines at size 72 are 216 high, so the baselines are at -108, -36 and 36, each
    // plus the scaled ascent.
    const float baseline =
        -0.5f * block.size.y + font().ascent() * scale + static_cast<float>(line) * fontSize;
    EXPECT_NEAR(block.quads[line].min.y, baseline + h.offset.y * scale, 1e-3f) << line;
    EXPECT_NEAR(block.quads[line].max.y, baseline + (h.offset.y + h.size.y) * scale, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, TextLayoutLinesTest, ::testing::Values(1, 3));

TEST_F(TextLayoutTest, EveryQuadKeepsItsRunsColourAndSpacesMakeNone) {
  // The line break opens the third run, so a break has to work wherever it stands in a run. Of the
  // seven characters, the space and the break draw nothing, which leaves five quads.
  const TextBlock block = LayoutText(font(), {{"ab", kRed}, {"c d", kBlue}, {"\ne", kWhite}}, 40.0f,
                                     TextAlignment::kCenter);
  ASSERT_EQ(block.quads.size(), 5u);
  const Color expected[] = {kRed, kRed, kBlue, kBlue, kWhite};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(block.quads[i].color, expected[i]) << i;
  // The space still counts towards the width of the first line, which runs across two runs; two
  // lines at size 40 make the height 80.
  EXPECT_NEAR(block.size.x, Width(U"abc d", 40.0f), 1e-3f);
  EXPECT_FLOAT_EQ(block.size.y, 80.0f);
}

TEST_F(TextLayoutTest, KernsNeighboursAlsoAcrossRunsButNotAcrossLines) {
  const float scale = 72.0f / FontAtlas::kBakeSize;
  const float unkerned = (font().glyph('A').advance + font().glyph('V').advance) * scale;
  const TextBlock together = Layout("AV");
  // Without a kerned pair the comparisons below would prove nothing.
  ASSERT_LT(font().kerning('A', 'V'), 0.0f);
  EXPECT_NEAR(together.size.x, unkerned + font().kerning('A', 'V') * scale, 1e-3f);
  // Demands a visible difference, well beyond the tolerance above.
  EXPECT_LT(together.size.x, unkerned - 1.0f);

  const TextBlock split =
      LayoutText(font(), {{"A", kRed}, {"V", kBlue}}, 72.0f, TextAlignment::kLeft);
  ASSERT_EQ(split.quads.size(), 2u);
  // Changing the colour in the middle of a word must not move its letters.
  EXPECT_FLOAT_EQ(split.quads[1].min.x, together.quads[1].min.x);

  const TextBlock lines = Layout("A\nV");
  ASSERT_EQ(lines.quads.size(), 2u);
  // A new line starts with its pen at 0; kerning against the 'A' above would pull the 'V' to the
  // left.
  EXPECT_FLOAT_EQ(lines.quads[1].min.x, font().glyph('V').offset.x * scale);
}

struct Utf8Case {
  const char* name;
  // A std::string, so that the bytes can include a NUL.
  std::string bytes;
  // Holds only characters that draw, because the test expects one quad for each.
  std::u32string shown;  // the glyphs expected, U+FFFD for the replacement
};

void PrintTo(const Utf8Case& utf8, std::ostream* out) { *out << utf8.name; }

class TextLayoutUtf8Test : public TextLayoutTest, public ::testing::WithParamInterface<Utf8Case> {};

TEST_P(TextLayoutUtf8Test, ShowsWhatTheBytesSayAndTheReplacementForTheRest) {
  const TextBlock block = Layout(GetParam().bytes);
  const std::u32string& shown = GetParam().shown;
  ASSERT_EQ(block.quads.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Glyphs with ink have their own places in the atlas, so the UV corner tells which one was
    // chosen.
    EXPECT_EQ(block.quads[i].uvMin, font().glyph(shown[i]).uvMin) << i;
  }
  EXPECT_NEAR(block.size.x, Width(shown, 72.0f), 1e-3f);
}

// A sequence cut short gives one replacement for its valid beginning: E2 82 before 'z' is one, and
// the 'z' survives. Bytes that cannot begin or continue a valid sequence give one each, so the
// surrogate ED A0 80 gives three. Some literals are split because a hex escape would swallow a
// following letter such as 'b'. The NUL case passes its length, as the constructor would otherwise
// stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextLayoutUtf8Test,
    ::testing::Values(Utf8Case{"latin1", "caf\xC3\xA9\xC3\x9F\xC2\xA9", U"caf\u00E9\u00DF\u00A9"},
                      Utf8Case{"euro_is_not_baked", "5\xE2\x82\xAC", U"5\uFFFD"},
                      Utf8Case{"emoji_is_not_baked", "\xF0\x9F\x98\x80!", U"\uFFFD!"},
                      Utf8Case{"stray_bytes",
                               "a\xFF"
                               "b\x80"
                               "c",
                               U"a\uFFFDb\uFFFDc"},
                      Utf8Case{"cut_off_at_the_end", "a\xE2\x82", U"a\uFFFD"},
                      Utf8Case{"cut_off_before_a_letter", "\xE2\x82z", U"\uFFFDz"},
                      Utf8Case{"overlong",
                               "\xC0\xAF"
                               "x",
                               U"\uFFFD\uFFFDx"},
                      Utf8Case{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"above_unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"nul_and_controls", std::string("a\0\tb", 4), U"a\uFFFD\uFFFDb"}),
    [](const ::testing::TestParamInfo<Utf8Case>& param) { return std::string(param.param.name); });

TEST_F(TextLayoutTest, NothingToShowOrNoUsableSizeLaysOutNothing) {
  // NaN fails every ordered comparison, so a check for size <= 0 alone would let it through, and
  // infinity is greater than 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Text that would otherwise draw, so the font size is the only reason for an empty result.
  const std::vector<TextRun> text = {{"Gold", kWhite}};
  const std::vector<TextBlock> blocks = {
      LayoutText(font(), {}, 36.0f, TextAlignment::kCenter),
      LayoutText(font(), {{"", kRed}, {"", kBlue}}, 36.0f, TextAlignment::kCenter),
      LayoutText(font(), text, 0.0f, TextAlignment::kCenter),
      LayoutText(font(), text, -36.0f, TextAlignment::kCenter),
      LayoutText(font(), text, nan, TextAlignment::kCenter),
      LayoutText(font(), text, inf, TextAlignment::kCenter),
  };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_TRUE(blocks[i].quads.empty()) << i;
    // The size must be exactly zero too, unlike that of blank text, which keeps its lines.
    EXPECT_EQ(blocks[i].size, glm::vec2(0.0f)) << i;
  }
}

TEST_F(TextLayoutTest, BlankTextStillTakesUpItsLines) {
  // The break at the end opens a second, empty line: the width comes from the two spaces, the
  // height from 2 x 50 = 100.
  const TextBlock block = Layout("  \n", 50.0f);
  EXPECT_TRUE(block.quads.empty());
  EXPECT_NEAR(block.size.x, 2.0f * font().glyph(' ').advance * 50.0f / FontAtlas::kBakeSize, 1e-3f);
  EXPECT_FLOAT_EQ(block.size.y, 100.0f);
}

TEST_F(TextLayoutTest, StopsAfterTheCodePointCap) {
  std::string accents;
  // Each accent is two bytes, so a cap that counted bytes would stop at half the expected quads.
  for (std::size_t i = 0; i < kMaxLaidOutCodePoints + 100; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(Layout(accents, 10.0f).quads.size(), kMaxLaidOutCodePoints);

  // The line break after the cap is dropped with everything else.
  const std::string full(kMaxLaidOutCodePoints, 'x');
  // The cap spans the whole block: the first run uses it up, so the second adds neither quads nor
  // a line, and the height stays at one line of 10.
  const TextBlock block =
      LayoutText(font(), {{full, kRed}, {"\nmore", kBlue}}, 10.0f, TextAlignment::kLeft);
  EXPECT_EQ(block.quads.size(), kMaxLaidOutCodePoints);
  EXPECT_FLOAT_EQ(block.size.y, 10.0f);
}

}  // namespace
}  // namespace render
