#include "render/ui/ui_atlas.h"

#include "render/text/font_atlas.h"

namespace render {
namespace {

// The circle's edge, in sides of its quad from the quad's middle: short of the quad's own edge,
// so that the pixel its edge is smoothed over stays inside the quad however small it is drawn.
constexpr float kCircleRadius = 15.0f / 32.0f;

}  // namespace

UiAtlas::UiAtlas(const FontAtlas* font)
    : plateOnly_(font ? nullptr : FontAtlas::PlateOnly()), fields_(font ? *font : *plateOnly_) {
  regions_[static_cast<int>(Mask2D::kFont)] = {glm::vec2(0.0f), glm::vec2(1.0f)};
  const Glyph& plate = fields_.plate();
  const glm::vec2 middle = 0.5f * (plate.uvMin + plate.uvMax);
  const glm::vec2 side =
      (plate.uvMax - plate.uvMin) / plate.size * (FontAtlas::kPlateRadius / kCircleRadius);
  regions_[static_cast<int>(Mask2D::kCircle)] = {middle - 0.5f * side, side};
  // Every coordinate of the solid mask reads the plate's middle, well inside its disc.
  regions_[static_cast<int>(Mask2D::kWhite)] = {middle, glm::vec2(0.0f)};
}

UiAtlas::~UiAtlas() = default;

int UiAtlas::width() const { return fields_.width(); }
int UiAtlas::height() const { return fields_.height(); }
const std::vector<std::uint8_t>& UiAtlas::pixels() const { return fields_.pixels(); }

glm::vec2 UiAtlas::Map(Mask2D mask, glm::vec2 uv) const {
  const Region& region = regions_[static_cast<int>(mask)];
  return region.offset + uv * region.scale;
}

}  // namespace render
