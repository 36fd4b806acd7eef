#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "text/font_atlas_data.h"

namespace render {

// An atlas as a file: what the page loads instead of the TrueType font, which is ten times the
// size. Little-endian: the signature, the slot count, the atlas's edge, the ascent, the size of a
// font unit, every slot's glyph, the kerning pairs that are not zero, then the field's bytes, in
// 32 levels.

/// The file starts with the baked atlas's signature.
bool IsBakedFont(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> WriteBakedFont(const FontAtlas::Data& atlas);

/// False with `error` saying what is wrong when `bytes` are not a whole baked atlas of this
/// build's slots; `atlas` is then left in no particular state.
bool ReadBakedFont(std::span<const std::uint8_t> bytes, FontAtlas::Data& atlas, std::string& error);

}  // namespace render
