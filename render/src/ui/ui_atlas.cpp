#include "render/ui/ui_atlas.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "render/text/font_atlas.h"

namespace render {
namespace {

constexpr int kDiscSize = 128;
// The disc's field falls from 255 to 0 over this many texels each side of its edge.
constexpr float kDiscSpread = 4.0f;
constexpr int kBlockSize = 4;
// Between parts, so that filtering and mipmaps never mix one into another.
constexpr int kPartGap = 4;

}  // namespace

UiAtlas::UiAtlas(const FontAtlas* font) {
  const int fontSize = font ? font->width() : 0;
  width_ = std::max(fontSize, kDiscSize + kPartGap + kBlockSize);
  height_ = fontSize + kPartGap + kDiscSize;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  if (font) {
    for (int row = 0; row < fontSize; ++row) {
      const auto from = font->pixels().begin() + static_cast<std::ptrdiff_t>(row) * fontSize;
      std::copy(from, from + fontSize, pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_);
    }
  }
  Place(Mask2D::kFont, {0, 0}, {fontSize, fontSize});

  const int discTop = fontSize + kPartGap;
  constexpr float kRadius = kDiscSize / 2.0f - kDiscSpread;
  for (int y = 0; y < kDiscSize; ++y) {
    for (int x = 0; x < kDiscSize; ++x) {
      const glm::vec2 offCentre = glm::vec2(x, y) + 0.5f - kDiscSize / 2.0f;
      const float inside = (kRadius - std::hypot(offCentre.x, offCentre.y)) / kDiscSpread;
      pixels_[static_cast<std::size_t>(discTop + y) * width_ + x] = static_cast<std::uint8_t>(
          std::lround(std::clamp(128.0f + 128.0f * inside, 0.0f, 255.0f)));
    }
  }
  Place(Mask2D::kCircle, {0, discTop}, {kDiscSize, kDiscSize});

  const int blockLeft = kDiscSize + kPartGap;
  for (int y = 0; y < kBlockSize; ++y) {
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(discTop + y) * width_ + blockLeft,
                kBlockSize, 255);
  }
  // Every coordinate of the solid mask reads the middle of the block.
  regions_[static_cast<int>(Mask2D::kWhite)].offset =
      (glm::vec2(blockLeft, discTop) + kBlockSize / 2.0f) / glm::vec2(width_, height_);
}

void UiAtlas::Place(Mask2D mask, glm::ivec2 at, glm::ivec2 size) {
  const glm::vec2 atlas(width_, height_);
  regions_[static_cast<int>(mask)] = {glm::vec2(at) / atlas, glm::vec2(size) / atlas};
}

glm::vec2 UiAtlas::Map(Mask2D mask, glm::vec2 uv) const {
  const Region& region = regions_[static_cast<int>(mask)];
  return region.offset + uv * region.scale;
}

}  // namespace render
