/*
 * Collects a frame's 2D shapes as one vertex and index list, cut into commands by mask. Clear must
 * come first, as it sets the screen size and atlas that later calls use; AddRect then goes through
 * AddConvex, which maps uvs, cuts triangles and extends the commands. Shapes stay in the order
 * they were added.
 */
#include "render/ui/draw_list_2d.h"

#include <algorithm>
#include <cmath>

#include "render/ui/ui_atlas.h"

namespace render {

// Clamps and rounds each channel: 0.5 becomes 128, and anything above 1 becomes 255.
glm::u8vec4 ToBytes(const engine::Color& color) {
  const auto byte = [](float channel) {
    if (!(channel > 0.0f)) return std::uint8_t{0};  // NaN too
    return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
  };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// The atlas is borrowed and must outlive the shapes added after this.
void DrawList2D::Clear(glm::vec2 screen, const UiAtlas* atlas) {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  screen_ = screen;
  atlas_ = atlas;
  backdrop_.reset();
}

void DrawList2D::AddRect(glm::vec2 min, glm::vec2 max, const engine::Color& color, Mask2D mask,
                         glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 outline) {
  // Written so that NaN corners are dropped along with empty and inverted rectangles.
  if (!(max.x > min.x) || !(max.y > min.y)) return;
  const glm::u8vec4 bytes = ToBytes(color);
  // An opaque rectangle over the whole screen hides everything before it, so the list restarts
  // with a plain backdrop colour. Opacity is judged after rounding: alpha 0.999 counts.
  if (mask == Mask2D::kWhite && bytes.a == 255 && CoversScreen(min, max)) {
    Clear(screen_, atlas_);
    // Set after Clear, which resets it.
    backdrop_ = bytes;
    return;
  }
  // Listed around the edge, as the fan in AddConvex requires.
  const Vertex2D corners[] = {
      {min, uvMin, bytes, outline},
      {{max.x, min.y}, {uvMax.x, uvMin.y}, bytes, outline},
      {max, uvMax, bytes, outline},
      {{min.x, max.y}, {uvMin.x, uvMax.y}, bytes, outline},
  };
  AddConvex(corners, mask);
}

void DrawList2D::AddConvex(std::span<const Vertex2D> corners, Mask2D mask) {
  if (corners.size() < 3) return;
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), corners.begin(), corners.end());
  // Touches just the new corners; earlier ones are already mapped.
  if (atlas_) {
    for (auto corner = vertices_.begin() + first; corner != vertices_.end(); ++corner) {
      corner->uv = atlas_->Map(mask, corner->uv);
    }
  }
  // A fan around the first corner: four corners from vertex 8 give 8, 9, 10 and 8, 10, 11.
  for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
    indices_.insert(indices_.end(), {first, first + i, first + i + 1});
  }
  Extend(mask, static_cast<std::uint32_t>(3 * (corners.size() - 2)));
}

bool DrawList2D::CoversScreen(glm::vec2 min, glm::vec2 max) const {
  return screen_.x > 0.0f && screen_.y > 0.0f && min.x <= 0.0f && min.y <= 0.0f &&
         max.x >= screen_.x && max.y >= screen_.y;
}

// Call after the indices are appended, since the start is counted back from the end. Merging with
// the last command alone keeps the draw order.
void DrawList2D::Extend(Mask2D mask, std::uint32_t indexCount) {
  if (!commands_.empty() && commands_.back().mask == mask) {
    commands_.back().indexCount += indexCount;
    return;
  }
  const auto firstIndex = static_cast<std::uint32_t>(indices_.size()) - indexCount;
  commands_.push_back({mask, firstIndex, indexCount});
}

}  // namespace render
