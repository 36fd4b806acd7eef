#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "render/ui/draw_list_2d.h"

namespace render {

class FontAtlas;

/// Every mask the UI draws through in one texture, so that the whole UI is a single draw: the
/// font's distance fields, a disc and a solid block below them, each read as a distance field
/// (128 on the edge). Made without a graphics context, so that tests can look at it.
class UiAtlas {
 public:
  /// A null `font` leaves the font's part empty.
  explicit UiAtlas(const FontAtlas* font);

  int width() const { return width_; }
  int height() const { return height_; }
  /// `width() * height()` bytes, row by row from the top.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  /// Where a texture coordinate of `mask` (its own [0, 1] square) lies in the atlas.
  glm::vec2 Map(Mask2D mask, glm::vec2 uv) const;

 private:
  struct Region {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{0.0f};
  };
  void Place(Mask2D mask, glm::ivec2 at, glm::ivec2 size);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  Region regions_[3];
};

}  // namespace render
