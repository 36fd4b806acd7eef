#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/text/font_atlas.h"

namespace render {

// Baked code points, in slot order: printable ASCII, printable Latin-1, then the replacement;
// after them the plate, a disc that is no character.
inline constexpr char32_t kAsciiFirst = 32;
inline constexpr char32_t kAsciiLast = 126;
inline constexpr char32_t kLatinFirst = 160;
inline constexpr char32_t kLatinLast = 255;
inline constexpr int kAsciiCount = kAsciiLast - kAsciiFirst + 1;
inline constexpr int kLatinCount = kLatinLast - kLatinFirst + 1;
inline constexpr int kReplacementSlot = kAsciiCount + kLatinCount;
inline constexpr int kPlateSlot = kReplacementSlot + 1;
inline constexpr int kSlotCount = kPlateSlot + 1;

// Atlas edge lengths, in texels; a font is baked into the first that holds every glyph.
inline constexpr int kMinAtlasSize = 128;
inline constexpr int kMaxAtlasSize = 1024;

/// Everything an atlas holds, whether baked from a font here or read from a baked file.
struct FontAtlas::Data {
  std::array<Glyph, kSlotCount> glyphs;
  // Extra advance between two slots, left slot major, at bake size.
  std::vector<float> kerning = std::vector<float>(std::size_t{kSlotCount} * kSlotCount, 0.0f);
  float ascent = 0;
  // Font units to bake pixels: advances and kerning are whole numbers of these.
  float unitScale = 0;
  int size = 0;
  std::vector<std::uint8_t> pixels;
};

}  // namespace render
