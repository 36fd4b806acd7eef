#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "render/ui/draw_list_2d.h"

namespace render {

class FontAtlas;

/// Where every mask the UI draws through lies in one texture, so that everything but its opaque
/// plain shapes is a single draw: the font's atlas, whose plate (a disc's field) is also the circle mask and, read at its
/// middle, the solid one. Every mask is read as a distance field (128 on the edge). Made without
/// a graphics context, so that tests can look at it.
class UiAtlas {
 public:
  /// `font` must outlive the atlas; a null one leaves the glyphs out and keeps the plate.
  explicit UiAtlas(const FontAtlas* font);
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  int width() const;
  int height() const;
  /// `width() * height()` bytes, row by row from the top.
  const std::vector<std::uint8_t>& pixels() const;

  /// Where a texture coordinate of `mask` (its own [0, 1] square) lies in the atlas.
  glm::vec2 Map(Mask2D mask, glm::vec2 uv) const;

 private:
  struct Region {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{0.0f};
  };

  std::unique_ptr<const FontAtlas> plateOnly_;  // made when there is no font
  const FontAtlas& fields_;
  Region regions_[3];
};

}  // namespace render
