#include "text/baked_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace render {
namespace {

constexpr std::string_view kSignature = "BWATLAS2";

class Writer {
 public:
  void Bytes(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  void U16(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  void F32(float value) { U32(__builtin_bit_cast(std::uint32_t, value)); }
  // A value the bake made as a whole number times `unit`, written as that number.
  void Units(float value, float unit) {
    U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value / unit))));
  }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

// Reads from the front of the file; every read past its end fails, and so do all reads after.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U16(std::uint16_t& value) {
    if (!Take(2)) return false;
    value = static_cast<std::uint16_t>(bytes_[at_ - 2] | bytes_[at_ - 1] << 8);
    return true;
  }
  bool U32(std::uint32_t& value) {
    std::uint16_t low = 0, high = 0;
    if (!U16(low) || !U16(high)) return false;
    value = std::uint32_t{high} << 16 | low;
    return true;
  }
  // Infinities and NaNs would spread through every label's layout.
  bool F32(float& value) {
    std::uint32_t bits = 0;
    if (!U32(bits)) return false;
    value = __builtin_bit_cast(float, bits);
    return std::isfinite(value);
  }
  // The value `Writer::Units` wrote, as the bake made it.
  bool Units(float unit, float& value) {
    std::uint16_t bits = 0;
    if (!U16(bits)) return false;
    value = static_cast<float>(static_cast<std::int16_t>(bits)) * unit;
    return true;
  }
  bool Bytes(std::size_t count, std::vector<std::uint8_t>& out) {
    if (!Take(count)) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_ - count),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_));
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  bool Take(std::size_t count) {
    // Compared with what is left rather than as at_ + count, which could wrap. at_ thus never
    // passes the end and left() cannot underflow.
    if (count > left()) return false;
    at_ += count;
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// A glyph as whole numbers: its advance in font units, its field's cell in the atlas, in texels,
// and the cell's offset from the pen; the texture coordinates follow from the cell.
void WriteGlyph(Writer& out, const Glyph& glyph, const FontAtlas::Data& atlas) {
  const float texel = 1.0f / static_cast<float>(atlas.size);
  out.Units(glyph.advance, atlas.unitScale);
  for (float value : {glyph.uvMin.x, glyph.uvMin.y}) out.Units(value, texel);
  for (float value : {glyph.size.x, glyph.size.y, glyph.offset.x, glyph.offset.y}) {
    out.Units(value, 1.0f);
  }
}

bool ReadGlyph(Reader& in, Glyph& glyph, const FontAtlas::Data& atlas) {
  const float texel = 1.0f / static_cast<float>(atlas.size);
  glm::vec2 cell{0.0f};
  const bool read = in.Units(atlas.unitScale, glyph.advance) && in.Units(1.0f, cell.x) &&
                    in.Units(1.0f, cell.y) && in.Units(1.0f, glyph.size.x) &&
                    in.Units(1.0f, glyph.size.y) && in.Units(1.0f, glyph.offset.x) &&
                    in.Units(1.0f, glyph.offset.y);
  glyph.uvMin = cell * texel;
  glyph.uvMax = glyph.uvMin + glyph.size * texel;
  const auto edge = static_cast<float>(atlas.size);
  return read && cell.x >= 0 && cell.y >= 0 && glyph.size.x >= 0 && glyph.size.y >= 0 &&
         cell.x + glyph.size.x <= edge && cell.y + glyph.size.y <= edge;
}

// Few pairs kern: only those are written, each as the step from the last one's index, which
// compresses far better than the index itself.
void WriteKerning(Writer& out, const FontAtlas::Data& atlas) {
  const auto pairs = std::count_if(atlas.kerning.begin(), atlas.kerning.end(),
                                   [](float value) { return value != 0.0f; });
  out.U32(static_cast<std::uint32_t>(pairs));
  std::size_t last = 0;
  for (std::size_t index = 0; index < atlas.kerning.size(); ++index) {
    if (atlas.kerning[index] == 0.0f) continue;
    out.U16(static_cast<std::uint16_t>(index - last));
    out.Units(atlas.kerning[index], atlas.unitScale);
    last = index;
  }
}

bool ReadKerning(Reader& in, FontAtlas::Data& atlas) {
  std::uint32_t pairs = 0;
  if (!in.U32(pairs) || pairs > atlas.kerning.size()) return false;
  std::size_t index = 0;
  for (std::uint32_t pair = 0; pair < pairs; ++pair) {
    std::uint16_t step = 0;
    float value = 0;
    if (!in.U16(step) || !in.Units(atlas.unitScale, value)) return false;
    index += step;
    if (index >= atlas.kerning.size()) return false;
    atlas.kerning[index] = value;
  }
  return true;
}

// A power of two shares no bit with the number below it: 512 & 511 is 0, while 768 & 767 is 512
// and fails.
bool IsAtlasSize(std::uint32_t size) {
  return size >= kMinAtlasSize && size <= kMaxAtlasSize && (size & (size - 1)) == 0;
}

// The page downloads the atlas gzipped: the field in 32 even steps, a quarter of a texel each,
// which an edge does not show apart from 256, compresses to little more than half.
constexpr int kFieldSteps = 31;

std::uint8_t ToFieldLevel(std::uint8_t field) {
  const int step = (field * kFieldSteps + 127) / 255;
  return static_cast<std::uint8_t>(step * 255 / kFieldSteps);
}

}  // namespace

bool IsBakedFont(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kSignature.size() &&
         std::equal(kSignature.begin(), kSignature.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::vector<std::uint8_t> WriteBakedFont(const FontAtlas::Data& atlas) {
  Writer out;
  out.Bytes({reinterpret_cast<const std::uint8_t*>(kSignature.data()), kSignature.size()});
  out.U32(kSlotCount);
  out.U32(static_cast<std::uint32_t>(atlas.size));
  out.F32(atlas.ascent);
  out.F32(atlas.unitScale);
  for (const Glyph& glyph : atlas.glyphs) WriteGlyph(out, glyph, atlas);
  WriteKerning(out, atlas);
  std::vector<std::uint8_t> field = atlas.pixels;
  for (std::uint8_t& value : field) value = ToFieldLevel(value);
  out.Bytes(field);
  return out.Take();
}

bool ReadBakedFont(std::span<const std::uint8_t> bytes, FontAtlas::Data& atlas,
                   std::string& error) {
  if (!IsBakedFont(bytes)) {
    error = "is not a baked atlas";
    return false;
  }
  Reader in(bytes.subspan(kSignature.size()));
  std::uint32_t slots = 0, size = 0;
  if (!in.U32(slots) || slots != kSlotCount) {
    error = "holds other glyphs than this game's (" + std::to_string(slots) + " of them)";
    return false;
  }
  if (!in.U32(size) || !IsAtlasSize(size)) {
    error = "has no usable atlas size (" + std::to_string(size) + ")";
    return false;
  }
  atlas.size = static_cast<int>(size);
  bool whole = in.F32(atlas.ascent) && in.F32(atlas.unitScale) && atlas.unitScale > 0;
  for (Glyph& glyph : atlas.glyphs) whole = whole && ReadGlyph(in, glyph, atlas);
  whole = whole && ReadKerning(in, atlas) && in.Bytes(std::size_t{size} * size, atlas.pixels);
  if (!whole || in.left() != 0) {
    error = "is cut off or damaged";
    return false;
  }
  return true;
}

}  // namespace render
