#include "render/text/text_plate.h"

#include "render/text/font_atlas.h"

namespace render {

std::vector<GlyphQuad> PlateQuads(const FontAtlas& font, const TextBlock& block, float fontSize,
                                  engine::TextAlignment alignment, const engine::Color& color) {
  if (block.quads.empty() || !(color.a > 0.0f)) return {};
  float left = -0.5f * block.size.x;
  if (alignment == engine::TextAlignment::kLeft) left = 0.0f;
  if (alignment == engine::TextAlignment::kRight) left = -block.size.x;
  const float pad = kPlatePadding * fontSize;
  const float top = -0.5f * block.size.y - pad;
  const float bottom = 0.5f * block.size.y + pad;
  const float radius = 0.5f * (bottom - top);
  // The straight part runs the padding past the text at each side; the round ends stand beyond.
  const float center = left + 0.5f * block.size.x;
  const float half = 0.5f * block.size.x + pad + radius;
  const float x0 = center - half;
  const float x1 = center + half;

  // The plate's field reaches kFieldSpread texels past its disc of kPlateRadius.
  const Glyph& plate = font.plate();
  const float spread = radius * FontAtlas::kFieldSpread / FontAtlas::kPlateRadius;
  const float uvMiddle = 0.5f * (plate.uvMin.x + plate.uvMax.x);
  const float y0 = top - spread;
  const float y1 = bottom + spread;
  return {
      {{x0 - spread, y0}, {x0 + radius, y1}, plate.uvMin, {uvMiddle, plate.uvMax.y}, color},
      {{x0 + radius, y0},
       {x1 - radius, y1},
       {uvMiddle, plate.uvMin.y},
       {uvMiddle, plate.uvMax.y},
       color},
      {{x1 - radius, y0}, {x1 + spread, y1}, {uvMiddle, plate.uvMin.y}, plate.uvMax, color},
  };
}

}  // namespace render
