/*
 * Checks that an atlas saved in its baked form loads again with the same metrics and nearly the
 * same pixels, and that damaged baked files are refused with a fitting message. The shared test
 * font is baked once per process into a byte vector. The round trip writes those bytes out
 * unchanged, while the bad-file cases alter a copy first. Both go back in through the ordinary
 * load call, so the offsets used for the damage must follow the file's layout.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "render/text/font_atlas.h"
#include "tests/render/support/refused_file.h"
#include "tests/render/support/test_font.h"

namespace render {
namespace {

using Bytes = std::vector<char>;

// CTest runs each case in a process of its own, side by side: a name per process keeps one
// case from reading a file another is still writing.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "_" + name);
}

Bytes ReadAll(const std::filesystem::path& file) {
  // A file that cannot be opened reads as no bytes at all, with no error raised here.
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& file, const Bytes& bytes) {
  // The stream is flushed and closed when the function returns, so a caller can load the file
  // straight away.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The test font as the page gets it.
const Bytes& BakedBytes() {
  // Baked on the first call and kept for the rest of the process. The test font must have loaded
  // by then, since it is dereferenced here.
  static const Bytes bytes = [] {
    const std::filesystem::path file = TempFile("baked_font.atlas");
    std::string error;
    EXPECT_TRUE(binwright::testing::TestFont()->SaveBaked(file, error)) << error;
    return ReadAll(file);
  }();
  return bytes;
}

// Where the first glyph lies: after the signature, the slot count, the size, the ascent and the
// font unit; and the font unit's place.
constexpr std::size_t kFontUnit = 8 + 4 + 4 + 4;
// With the 8-byte signature first, the slot count lies at byte 8, the size at 12, the ascent at
// 16, the font unit at 20 and the glyphs from 24 on. The bad-file cases write at these places, so
// a change of layout has to be carried over to them.
constexpr std::size_t kFirstGlyph = kFontUnit + 4;

TEST(BakedFont, ReadsBackAsTheAtlasItWasBakedFrom) {
  const FontAtlas& baked = *binwright::testing::TestFont();
  const std::filesystem::path file = TempFile("baked_font_round_trip.atlas");
  WriteAll(file, BakedBytes());
  std::string error;
  const std::unique_ptr<FontAtlas> read = FontAtlas::Load(file, error);
  ASSERT_NE(read, nullptr) << error;

  EXPECT_EQ(read->width(), baked.width());
  // The field comes back in 32 levels, each texel at the level nearest its own.
  ASSERT_EQ(read->pixels().size(), baked.pixels().size());
  // Gathers the distinct values read back, to show that the whole range of levels is in use and
  // not just a few of them.
  std::set<std::uint8_t> levels;
  for (std::size_t i = 0; i < baked.pixels().size(); ++i) {
    const int off = std::abs(read->pixels()[i] - baked.pixels()[i]);
    // 32 levels from 0 to 255 lie 255 / 31, about 8.2, apart, so the nearest one is at most about
    // 4.1 away. The integer division gives 4, and the 1 added leaves room for rounding.
    ASSERT_LE(off, 255 / 62 + 1) << "texel " << i;
    levels.insert(read->pixels()[i]);
  }
  EXPECT_EQ(levels.size(), 32u);
  EXPECT_TRUE(levels.contains(0) && levels.contains(255));
  EXPECT_EQ(read->ascent(), baked.ascent());
  const std::vector<char32_t> codePoints = {U' ', U'A', U'V',      U'T',      U'o',      U'g',
                                            U'_', U'~', U'\u00A0', U'\u00E9', U'\u00FF', U'\uFFFD'};
  // Metrics must come back exactly, unlike the pixels. The list mixes blanks, kerned letters,
  // Latin-1 and the replacement character, and its 12 entries make 144 ordered pairs for the
  // kerning.
  for (char32_t left : codePoints) {
    const Glyph& want = baked.glyph(left);
    const Glyph& got = read->glyph(left);
    EXPECT_EQ(got.offset, want.offset) << std::uint32_t{left};
    EXPECT_EQ(got.size, want.size) << std::uint32_t{left};
    EXPECT_EQ(got.uvMin, want.uvMin) << std::uint32_t{left};
    EXPECT_EQ(got.uvMax, want.uvMax) << std::uint32_t{left};
    EXPECT_EQ(got.advance, want.advance) << std::uint32_t{left};
    for (char32_t right : codePoints) {
      EXPECT_EQ(read->kerning(left, right), baked.kerning(left, right));
    }
  }
}

// A baked file spoilt in one way.
struct BadAtlas {
  const char* name;
  // Changes the bytes in place and may also change their number.
  std::function<void(Bytes&)> spoil;
  // Text that the error must contain; it need not be the whole message.
  const char* why;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of a
// dump of its raw bytes.
void PrintTo(const BadAtlas& bad, std::ostream* out) { *out << bad.name; }

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  // Copying bytewise works at any alignment. There is no bounds check: four bytes must exist from
  // `at` on.
  std::memcpy(bytes.data() + at, &value, sizeof value);  // little-endian, as the file is
}

class BakedFontBadFileTest : public ::testing::TestWithParam<BadAtlas> {};

TEST_P(BakedFontBadFileTest, GivesNoAtlasAndSaysWhichFileAndWhy) {
  const BadAtlas& bad = GetParam();
  // A copy, because the baked bytes are shared by the whole process.
  Bytes bytes = BakedBytes();
  bad.spoil(bytes);
  const std::filesystem::path file = TempFile(std::string("bad_atlas_") + bad.name);
  WriteAll(file, bytes);
  binwright::testing::ExpectAtlasRefused(file, bad.why);
}

// A byte too many is refused like a byte too few, so the length has to match exactly. The sizes
// 300 and 1 << 30 fail for different reasons: the first is not a power of two, the second is one
// but far too large. The names end up in test names, so they keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BakedFontBadFileTest,
    ::testing::Values(
        BadAtlas{"first_glyphs_only", [](Bytes& b) { b.resize(kFirstGlyph + 100); }, "cut off"},
        BadAtlas{"no_last_pixel", [](Bytes& b) { b.pop_back(); }, "cut off"},
        BadAtlas{"trailing_byte", [](Bytes& b) { b.push_back(0); }, "cut off"},
        BadAtlas{"other_slots", [](Bytes& b) { PutU32(b, 8, 96); }, "other glyphs"},
        BadAtlas{"odd_size", [](Bytes& b) { PutU32(b, 12, 300); }, "atlas size"},
        BadAtlas{"huge_size", [](Bytes& b) { PutU32(b, 12, 1u << 30); }, "atlas size"},
        BadAtlas{"nan_font_unit",
                 [](Bytes& b) {
                   // Ordered comparisons with NaN are false, so a check that merely looks for
                   // values too small or too large would let it pass.
                   const float nan = std::numeric_limits<float>::quiet_NaN();
                   std::memcpy(b.data() + kFontUnit, &nan, sizeof nan);
                 },
                 "damaged"},
        BadAtlas{"glyph_outside_the_atlas",
                 [](Bytes& b) {
                   // As a texel position this is 32767, far beyond the atlas's width.
                   const std::uint16_t far = 0x7fff;  // its cell's left edge, after the advance
                   std::memcpy(b.data() + kFirstGlyph + 2, &far, sizeof far);
                 },
                 "damaged"}),
    [](const ::testing::TestParamInfo<BadAtlas>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace render
