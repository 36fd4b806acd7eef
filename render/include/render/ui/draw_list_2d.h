#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/color.h"

namespace render {

class UiAtlas;

/// The alpha masks 2D drawing picks from; the vertex colour tints them.
enum class Mask2D : std::uint8_t {
  kWhite,   // solid: plain rectangles, bars, the splash
  kFont,    // the glyph atlas, a distance field rather than coverage
  kCircle,  // a soft-edged disc filling its quad: joystick, blob shadows, round buttons
};

/// One corner of a 2D triangle, in screen pixels with y down from the top-left corner.
struct Vertex2D {
  glm::vec2 position;
  glm::vec2 uv;  // in the list's atlas, or in the mask's own [0, 1] square on a list without one
  glm::u8vec4 color;  // straight alpha
  /// The ring drawn around a glyph's edge on the font mask (straight alpha); other masks have none.
  glm::u8vec4 outline{0};
};

/// A run of triangles that use one mask, in draw order.
struct DrawCommand2D {
  Mask2D mask;
  std::uint32_t firstIndex;
  std::uint32_t indexCount;
};

/// What the UI pass draws in one frame, back to front, built without a graphics context so that
/// tests can look at it. Neighbouring shapes on the same mask share one command.
class DrawList2D {
 public:
  /// Empties the list for a frame on a framebuffer of `screen` pixels; with no screen, no
  /// rectangle is a backdrop. Texture coordinates added from then on are placed in `atlas` (which
  /// must outlive the list's use), the texture the UI pass draws the list through as it is; with
  /// none they stay in each mask's own square.
  void Clear(glm::vec2 screen = glm::vec2(0.0f), const UiAtlas* atlas = nullptr);

  /// An axis-aligned rectangle from `min` to `max` (pixels), mapping `uvMin`..`uvMax` of the
  /// mask onto it, with `outline` round a glyph's edge on the font mask. Empty or inverted
  /// rectangles add nothing. A solid, opaque one that covers the whole screen becomes the
  /// backdrop instead.
  void AddRect(glm::vec2 min, glm::vec2 max, const engine::Color& color,
               Mask2D mask = Mask2D::kWhite, glm::vec2 uvMin = {0.0f, 0.0f},
               glm::vec2 uvMax = {1.0f, 1.0f}, glm::u8vec4 outline = {});
  /// A convex polygon given in order around its edge (at least three corners), drawn as a fan.
  void AddConvex(std::span<const Vertex2D> corners, Mask2D mask);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand2D>& commands() const { return commands_; }
  bool empty() const { return indices_.empty(); }
  /// The atlas its texture coordinates lie in (see Clear); null for each mask's own square.
  const UiAtlas* atlas() const { return atlas_; }
  /// The colour of the last solid, opaque rectangle over the whole screen (the splash screen).
  /// It hides the 3D scene and everything added before it, which the list no longer holds: the
  /// renderer clears to it and draws only the list on top. None when nothing covers the screen.
  const std::optional<glm::u8vec4>& backdrop() const { return backdrop_; }

 private:
  void Extend(Mask2D mask, std::uint32_t indexCount);
  bool CoversScreen(glm::vec2 min, glm::vec2 max) const;

  std::vector<Vertex2D> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand2D> commands_;
  glm::vec2 screen_{0.0f};
  const UiAtlas* atlas_ = nullptr;
  std::optional<glm::u8vec4> backdrop_;
};

/// `color` as 8-bit channels, each clamped to [0, 1] first (NaN as 0).
glm::u8vec4 ToBytes(const engine::Color& color);

}  // namespace render
