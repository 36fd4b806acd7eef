#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/text_label.h"

namespace render {

class FontAtlas;

/// One glyph to draw: a rectangle in layout units and the part of the atlas it shows.
struct GlyphQuad {
  glm::vec2 min;  // top-left, y down
  glm::vec2 max;
  glm::vec2 uvMin;
  glm::vec2 uvMax;
  engine::Color color;
};

/// Text placed around an anchor point at (0, 0).
struct TextBlock {
  std::vector<GlyphQuad> quads;
  /// Width of the widest line and the height of all lines, in layout units.
  glm::vec2 size{0.0f};
};

/// Code points laid out per call; the rest of a longer text is dropped silently, since layout runs
/// every frame for every label and must stay cheap whatever a label holds.
inline constexpr std::size_t kMaxLaidOutCodePoints = 4096;

/// Lays `runs` (UTF-8) out with lines `fontSize` units apart ("\n" starts a new line, "\r" is
/// ignored). Every line is placed by `alignment` about x = 0 (left: starts there, center: centred
/// on it, right: ends there) by its advance width, kerning included (also across runs); the
/// block as a whole is centred on y = 0, the first line's top at -size.y / 2, y down. Each quad
/// has its run's colour. Spaces and other blank glyphs make no quad; bytes that are not UTF-8 and
/// characters the atlas lacks show its replacement glyph. A font size that is not a finite number
/// above 0, or empty text, lays out nothing (no quads, size 0). Allocates only `quads`.
TextBlock LayoutText(const FontAtlas& font, const std::vector<engine::TextRun>& runs,
                     float fontSize, engine::TextAlignment alignment);

}  // namespace render
