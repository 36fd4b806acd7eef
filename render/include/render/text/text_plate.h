#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/ui/text_label.h"
#include "render/text/text_layout.h"

namespace render {

class FontAtlas;

/// A rounded backing behind laid-out text: a pill as tall as its lines and a little more, its
/// ends half discs, never narrower than it is tall.
inline constexpr float kPlatePadding = 0.12f;  // of the font size, above and below the lines

/// The pill behind `block` (laid out at `fontSize` with `alignment`), as three quads of the
/// atlas's plate: the left half disc, a stretched middle and the right half disc, in the block's
/// units and drawn like its glyphs, before them. None for an empty block or a plate with no alpha.
std::vector<GlyphQuad> PlateQuads(const FontAtlas& font, const TextBlock& block, float fontSize,
                                  engine::TextAlignment alignment, const engine::Color& color);

}  // namespace render
