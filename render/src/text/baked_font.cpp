#include "text/baked_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace render {
namespace {

constexpr std::string_view kSignature = "BWATLAS1";

class Writer {
 public:
  void Bytes(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  void U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      out_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void F32(float value) { U32(__builtin_bit_cast(std::uint32_t, value)); }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

// Reads from the front of the file; every read past its end fails, and so do all reads after.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t& value) {
    if (!Take(4)) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[at_ - 4 + static_cast<std::size_t>(i)];
    return true;
  }
  // Infinities and NaNs would spread through every label's layout.
  bool F32(float& value) {
    std::uint32_t bits = 0;
    if (!U32(bits)) return false;
    value = __builtin_bit_cast(float, bits);
    return std::isfinite(value);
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
    if (count > left()) return false;
    at_ += count;
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

bool ReadGlyph(Reader& in, Glyph& glyph) {
  return in.F32(glyph.offset.x) && in.F32(glyph.offset.y) && in.F32(glyph.size.x) &&
         in.F32(glyph.size.y) && in.F32(glyph.uvMin.x) && in.F32(glyph.uvMin.y) &&
         in.F32(glyph.uvMax.x) && in.F32(glyph.uvMax.y) && in.F32(glyph.advance);
}

bool ReadKerning(Reader& in, FontAtlas::Data& atlas) {
  std::uint32_t pairs = 0;
  if (!in.U32(pairs) || pairs > atlas.kerning.size()) return false;
  for (std::uint32_t pair = 0; pair < pairs; ++pair) {
    std::uint32_t index = 0;
    float value = 0;
    if (!in.U32(index) || index >= atlas.kerning.size() || !in.F32(value)) return false;
    atlas.kerning[index] = value;
  }
  return true;
}

bool IsAtlasSize(std::uint32_t size) {
  return size >= kMinAtlasSize && size <= kMaxAtlasSize && (size & (size - 1)) == 0;
}

// The page downloads the atlas gzipped: coverage in sixteen even steps, which a glyph's edge does
// not show apart from 256, compresses to little more than half.
constexpr int kCoverageSteps = 15;

std::uint8_t ToCoverageLevel(std::uint8_t coverage) {
  const int step = (coverage * kCoverageSteps + 127) / 255;
  return static_cast<std::uint8_t>(step * 255 / kCoverageSteps);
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
  for (const Glyph& glyph : atlas.glyphs) {
    for (float value : {glyph.offset.x, glyph.offset.y, glyph.size.x, glyph.size.y, glyph.uvMin.x,
                        glyph.uvMin.y, glyph.uvMax.x, glyph.uvMax.y, glyph.advance}) {
      out.F32(value);
    }
  }
  // Few pairs kern: the rest are left out.
  const auto pairs = std::count_if(atlas.kerning.begin(), atlas.kerning.end(),
                                   [](float value) { return value != 0.0f; });
  out.U32(static_cast<std::uint32_t>(pairs));
  for (std::size_t index = 0; index < atlas.kerning.size(); ++index) {
    if (atlas.kerning[index] == 0.0f) continue;
    out.U32(static_cast<std::uint32_t>(index));
    out.F32(atlas.kerning[index]);
  }
  std::vector<std::uint8_t> coverage = atlas.pixels;
  for (std::uint8_t& value : coverage) value = ToCoverageLevel(value);
  out.Bytes(coverage);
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
  bool whole = in.F32(atlas.ascent);
  for (Glyph& glyph : atlas.glyphs) whole = whole && ReadGlyph(in, glyph);
  whole = whole && ReadKerning(in, atlas) && in.Bytes(std::size_t{size} * size, atlas.pixels);
  if (!whole || in.left() != 0) {
    error = "is cut off or damaged";
    return false;
  }
  return true;
}

}  // namespace render
