/*
 * Turns a font file into one square texture of distance fields, with the metrics needed to lay
 * text out. Load reads the whole file, then either unpacks an atlas baked earlier or draws the
 * slots of a TrueType font, packs their fields and fills in uv rectangles and kerning. The result
 * is a single Data that the atlas owns and its accessors read. Code points reach it through
 * SlotOf, which must agree with the slot order in BakedCodePoints. SaveBaked writes the same Data
 * out.
 */
#include "render/text/font_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/c_file.h"
#include "text/baked_font.h"
#include "text/font_atlas_data.h"
#include "text/utf8.h"

// stb's code is compiled here only, with internal linkage; the parts of it this file does not
// call would warn as unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include "stb_rect_pack.h"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace render {
namespace {

// ReadFile holds the whole file in memory, so this caps the buffer before it is allocated.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Below this no file can hold a font's header and table directory.
constexpr std::uintmax_t kMinFileBytes = 64;
// Glyphs are baked as distance fields, so that edges stay sharp however far a label scales them
// up: from 0 outside to 255 inside.
constexpr unsigned char kOnEdge = 128;
// Makes the level fall from kOnEdge to 0 over exactly kFieldSpread texels; a spread of 8 would
// give 16 levels per texel.
constexpr float kLevelsPerTexel = 128.0f / FontAtlas::kFieldSpread;
// Between cells, so that filtering never reaches a neighbour's field.
constexpr int kGap = 1;

// Maps a code point to its index in the glyph and kerning tables: 'A' (65) gives 33, U+00E9 (233)
// gives 95 + 73 = 168. Anything unbaked, control characters and 127 to 159 included, shares the
// replacement slot, so the result is a valid index for any input and is never kPlateSlot.
int SlotOf(char32_t codePoint) {
  if (codePoint >= kAsciiFirst && codePoint <= kAsciiLast) {
    return static_cast<int>(codePoint - kAsciiFirst);
  }
  if (codePoint >= kLatinFirst && codePoint <= kLatinLast) {
    return kAsciiCount + static_cast<int>(codePoint - kLatinFirst);
  }
  return kReplacementSlot;
}

using Bytes = std::vector<unsigned char>;

// Fills `bytes` with the whole file. Unlike the later steps, which give just a reason, its errors
// already name the file, so Load passes them on as they are.
bool ReadFile(const std::filesystem::path& file, Bytes& bytes, std::string& error) {
  const std::string name = "font \"" + file.string() + "\": ";
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(file, code);
  if (code) {
    error = name + "cannot be read (" + code.message() + ")";
    return false;
  }
  if (size < kMinFileBytes) {
    error = name + "is too short to be a font (" + std::to_string(size) + " bytes)";
    return false;
  }
  if (size > kMaxFileBytes) {
    error = name + "is too large (" + std::to_string(size) + " bytes, at most 64 MiB)";
    return false;
  }
  // The buffer is sized from the earlier query, so a file that has shrunk since then gives a short
  // read and fails below.
  bytes.resize(static_cast<std::size_t>(size));
  const engine::CFile in = engine::OpenCFile(file, "rb");
  if (!in || std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size()) {
    error = name + "cannot be read";
    return false;
  }
  return true;
}

// Font files are big-endian whatever the machine is. There is no bounds check here: the caller
// must know that four bytes follow `at`.
std::uint32_t ReadU32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

// stb_truetype trusts the table directory, so a cut-off file would send it past the end of the
// buffer: every table must lie inside the file.
bool TablesInsideFile(const Bytes& bytes, std::size_t fontOffset) {
  // The header is 12 bytes, with the table count at byte 4, and each directory record is 16. Ten
  // tables therefore end the directory 172 bytes past the font's start, and that is checked before
  // any record is read.
  const std::size_t directoryEnd = fontOffset + 12;
  if (directoryEnd > bytes.size()) return false;
  const std::size_t tableCount = std::size_t{bytes[fontOffset + 4]} << 8 | bytes[fontOffset + 5];
  if (directoryEnd + 16 * tableCount > bytes.size()) return false;
  for (std::size_t table = 0; table < tableCount; ++table) {
    const std::size_t record = directoryEnd + 16 * table;
    // A sum of two 32-bit values can wrap: 0xFFFFFFFF + 2 would come out as 1 and pass the test.
    // In 64 bits it stays large and is refused.
    const std::uint64_t start = ReadU32(bytes, record + 8);
    const std::uint64_t length = ReadU32(bytes, record + 12);
    if (start + length > bytes.size()) return false;
  }
  return true;
}

// Order matters: the directory must be checked before stbtt_InitFont follows it. On success `info`
// points into `bytes`, which must stay alive and unmoved while `info` is in use.
bool OpenFont(const Bytes& bytes, stbtt_fontinfo& info, std::string& error) {
  if (stbtt_GetNumberOfFonts(bytes.data()) <= 0) {
    error = "is not a TrueType or OpenType font";
    return false;
  }
  // In a collection of several fonts, the first one is taken.
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !TablesInsideFile(bytes, static_cast<std::size_t>(offset))) {
    error = "is cut off or damaged (its tables run past the end of the file)";
    return false;
  }
  if (!stbtt_InitFont(&info, bytes.data(), offset)) {
    error = "lacks the tables needed to draw text";
    return false;
  }
  return true;
}

struct Metrics {
  float scale;  // font units to bake pixels
  float ascent;
};

// Picks the scale that makes one full line, gap included, exactly kBakeSize pixels high, which is
// why lineHeight() can return that constant.
bool ReadMetrics(const stbtt_fontinfo& info, Metrics& metrics, std::string& error) {
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  // Descent is normally negative, so subtracting it adds the part below the baseline: 1900 -
  // (-500) + 0 = 2400 units. The sum is a divisor below, and a negative gap could bring it to 0,
  // hence the second test.
  const int lineUnits = ascent - descent + lineGap;
  if (ascent - descent <= 0 || lineUnits <= 0) {
    error = "has no usable line height";
    return false;
  }
  metrics.scale = FontAtlas::kBakeSize / static_cast<float>(lineUnits);
  metrics.ascent = static_cast<float>(ascent) * metrics.scale;
  return true;
}

// The inverse of SlotOf: the code point to draw in each slot. The plate's entry stays 0, as it is
// no character.
std::array<int, kSlotCount> BakedCodePoints(const stbtt_fontinfo& info) {
  std::array<int, kSlotCount> codePoints{};
  for (int slot = 0; slot < kAsciiCount; ++slot) codePoints[slot] = int{kAsciiFirst} + slot;
  for (int slot = 0; slot < kLatinCount; ++slot) {
    codePoints[kAsciiCount + slot] = int{kLatinFirst} + slot;
  }
  // Glyph index 0 means the font lacks the character; the slot then shows a question mark.
  const bool hasReplacement = stbtt_FindGlyphIndex(&info, int{kReplacementCodePoint}) != 0;
  codePoints[kReplacementSlot] = hasReplacement ? int{kReplacementCodePoint} : int{'?'};
  return codePoints;
}

// One glyph's field, as stb_truetype draws it: `offset` from the pen to its top-left texel.
struct Field {
  std::vector<std::uint8_t> texels;
  int width = 0;
  int height = 0;
  glm::vec2 offset{0.0f};
};

// Copies stb's bitmap into a vector so that the memory stb allocated can be freed at once. A null
// bitmap yields an empty Field, which Bake skips like a blank glyph.
Field DrawField(const stbtt_fontinfo& info, int glyphIndex, float scale) {
  Field field;
  int x = 0, y = 0;
  unsigned char* bitmap =
      stbtt_GetGlyphSDF(&info, scale, glyphIndex, FontAtlas::kFieldSpread, kOnEdge, kLevelsPerTexel,
                        &field.width, &field.height, &x, &y);
  if (!bitmap) return Field{};
  field.texels.assign(bitmap, bitmap + static_cast<std::size_t>(field.width) * field.height);
  stbtt_FreeSDF(bitmap, nullptr);
  field.offset = {static_cast<float>(x), static_cast<float>(y)};
  return field;
}

// The plate: a disc's field, measured from each texel's centre.
Field DrawPlate() {
  constexpr int kDisc = FontAtlas::kPlateRadius;
  Field field;
  // The margin of kFieldSpread on each side leaves room for the field to fade to 0 beyond the
  // disc.
  field.width = field.height = 2 * (kDisc + FontAtlas::kFieldSpread);
  field.texels.resize(static_cast<std::size_t>(field.width) * field.height);
  const float center = static_cast<float>(field.width) / 2.0f;
  for (int y = 0; y < field.height; ++y) {
    for (int x = 0; x < field.width; ++x) {
      const float inside =
          static_cast<float>(kDisc) -
          std::hypot(static_cast<float>(x) + 0.5f - center, static_cast<float>(y) + 0.5f - center);
      // `inside` is positive within the disc. At the rim the level is 128; kFieldSpread texels
      // further in it would be 256, one more than a byte holds, so it is clamped.
      const float level = std::clamp(kOnEdge + inside * kLevelsPerTexel, 0.0f, 255.0f);
      field.texels[static_cast<std::size_t>(y) * field.width + x] =
          static_cast<std::uint8_t>(std::lround(level));
    }
  }
  return field;
}

// Places every field in the smallest square atlas that holds them all.
bool Pack(std::span<const Field> fields, std::vector<stbrp_rect>& rects, int& size) {
  // Rectangles keep the order of `fields`, also after packing, so the same slot number indexes
  // both. An empty field still takes a rectangle the size of the gap.
  rects.assign(fields.size(), stbrp_rect{});
  for (std::size_t i = 0; i < fields.size(); ++i) {
    rects[i].w = fields[i].width + kGap;
    rects[i].h = fields[i].height + kGap;
  }
  // Tries 128, 256, 512 and 1024 in turn, packing everything afresh each time. On failure `size`
  // is left beyond the maximum and must not be used.
  for (size = kMinAtlasSize; size <= kMaxAtlasSize; size *= 2) {
    // stb_rect_pack works in this array, and one node per texel of width lets it place rectangles
    // without rounding their widths up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(size));
    stbrp_context context;
    stbrp_init_target(&context, size, size, nodes.data(), size);
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return true;
  }
  return false;
}

// Copies row by row because the field is tightly packed while an atlas row is data.size wide. The
// gap is not written and keeps the 0 that the pixels were filled with.
void Blit(const Field& field, const stbrp_rect& rect, FontAtlas::Data& data) {
  for (int row = 0; row < field.height; ++row) {
    const auto from = field.texels.begin() + static_cast<std::ptrdiff_t>(row) * field.width;
    const auto to = static_cast<std::ptrdiff_t>(rect.y + row) * data.size + rect.x;
    std::copy(from, from + field.width, data.pixels.begin() + to);
  }
}

// Draws every slot of a TrueType font; false with `why` set when it cannot.
bool Bake(const Bytes& bytes, FontAtlas::Data& data, std::string& why) {
  stbtt_fontinfo info;
  Metrics metrics{};
  // On failure here or later `data` may be partly filled; the caller has to drop it.
  if (!OpenFont(bytes, info, why) || !ReadMetrics(info, metrics, why)) return false;

  const std::array<int, kSlotCount> codePoints = BakedCodePoints(info);
  // The plate's entry stays 0, the missing glyph, and gets kerning values like the rest; no code
  // point maps to its slot, so layout doesn't read them.
  std::array<int, kSlotCount> glyphIndices{};
  std::vector<Field> fields(kSlotCount);
  fields[kPlateSlot] = DrawPlate();
  for (int slot = 0; slot < kPlateSlot; ++slot) {
    glyphIndices[slot] = stbtt_FindGlyphIndex(&info, codePoints[slot]);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyphIndices[slot], &advance, &bearing);
    // Set for blank glyphs too: a space draws nothing but still moves the pen.
    data.glyphs[slot].advance = static_cast<float>(advance) * metrics.scale;
    // A blank glyph (a space) has no field and draws nothing.
    if (!stbtt_IsGlyphEmpty(&info, glyphIndices[slot])) {
      fields[slot] = DrawField(info, glyphIndices[slot], metrics.scale);
    }
  }
  std::vector<stbrp_rect> rects;
  if (!Pack(fields, rects, data.size)) {
    why = "does not fit a " + std::to_string(kMaxAtlasSize) + " texel atlas";
    return false;
  }
  // Has to follow Pack, which decides the edge length.
  data.pixels.assign(static_cast<std::size_t>(data.size) * static_cast<std::size_t>(data.size), 0);
  const float texel = 1.0f / static_cast<float>(data.size);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const Field& field = fields[slot];
    if (field.texels.empty()) continue;
    Blit(field, rects[slot], data);
    Glyph& glyph = data.glyphs[slot];
    glyph.offset = field.offset;
    glyph.size = {static_cast<float>(field.width), static_cast<float>(field.height)};
    // Texels become fractions of the edge: in a 256 atlas, x = 64 and a width of 32 give u from
    // 0.25 to 0.375. The gap is left out.
    glyph.uvMin = glm::vec2(rects[slot].x, rects[slot].y) * texel;
    glyph.uvMax = glyph.uvMin + glyph.size * texel;
  }

  // Kerning for every baked pair up front (~37k pairs) so that layout looks it up in O(1).
  for (int left = 0; left < kSlotCount; ++left) {
    for (int right = 0; right < kSlotCount; ++right) {
      const int units = stbtt_GetGlyphKernAdvance(&info, glyphIndices[left], glyphIndices[right]);
      // Left slot major, as kerning() reads it: 'A' (33) before 'V' (54) is entry 193 * 33 + 54 =
      // 6423.
      data.kerning[std::size_t{kSlotCount} * left + right] =
          static_cast<float>(units) * metrics.scale;
    }
  }
  data.ascent = metrics.ascent;
  data.unitScale = metrics.scale;
  return true;
}

}  // namespace

// The leading signature, not the file's name, decides between unpacking and baking. Null with
// `error` set on failure, and the half-filled Data goes with it.
std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
  Bytes bytes;
  if (!ReadFile(file, bytes, error)) return nullptr;
  auto data = std::make_unique<Data>();
  std::string why;
  const bool loaded =
      IsBakedFont(bytes) ? ReadBakedFont(bytes, *data, why) : Bake(bytes, *data, why);
  if (!loaded) {
    error = "font \"" + file.string() + "\": " + why;
    return nullptr;
  }
  return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(data)));
}

// An atlas with no font behind it: the plate's field is the entire texture, so its uv runs to 1.
// Kerning and ascent stay 0.
std::unique_ptr<FontAtlas> FontAtlas::PlateOnly() {
  auto data = std::make_unique<Data>();
  Field plate = DrawPlate();
  data->size = plate.width;
  data->pixels = std::move(plate.texels);
  Glyph& glyph = data->glyphs[kPlateSlot];
  glyph.size = glm::vec2(static_cast<float>(data->size));
  glyph.uvMax = glm::vec2(1.0f);
  return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(data)));
}

bool FontAtlas::SaveBaked(const std::filesystem::path& file, std::string& error) const {
  const std::vector<std::uint8_t> bytes = WriteBakedFont(*data_);
  engine::CFile out = engine::OpenCFile(file, "wb");
  // A short write is remembered rather than returned at once, so that the file is still closed
  // below; release() hands the handle to fclose, which keeps it from being closed twice.
  const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
  // Closing flushes: a full disk may first say so there.
  if (!out || std::fclose(out.release()) != 0 || !written) {
    error = "cannot write the baked font \"" + file.string() + "\"";
    return false;
  }
  return true;
}

FontAtlas::FontAtlas(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Data is a complete type here, which unique_ptr needs in order to delete it.
FontAtlas::~FontAtlas() = default;

// The reference points into the atlas and is valid as long as the atlas lives.
const Glyph& FontAtlas::glyph(char32_t codePoint) const { return data_->glyphs[SlotOf(codePoint)]; }
const Glyph& FontAtlas::plate() const { return data_->glyphs[kPlateSlot]; }

float FontAtlas::kerning(char32_t left, char32_t right) const {
  return data_->kerning[std::size_t{kSlotCount} * SlotOf(left) + SlotOf(right)];
}

float FontAtlas::lineHeight() const { return kBakeSize; }
float FontAtlas::ascent() const { return data_->ascent; }
int FontAtlas::width() const { return data_->size; }
int FontAtlas::height() const { return data_->size; }
const std::vector<std::uint8_t>& FontAtlas::pixels() const { return data_->pixels; }

}  // namespace render
