#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {
class Log;
}

namespace render {

/// How finely the 3D scene is drawn: into a target smaller than the screen, then scaled up to
/// it. The UI is always drawn at the screen's own resolution, on top. Fragment work is what a
/// phone's GPU (and the software renderer CI uses) spends its frame on, and it grows with the
/// pixels drawn.
struct RenderScale {
  /// The scene's side over the screen's, in (0, 1]; none for the default, which draws the scene
  /// at the screen's resolution up to `kDefaultScenePixels` and at as much as stays within them
  /// on larger screens.
  std::optional<float> fixed;
};

/// The most pixels the default scale draws the scene at: a 1080 x 1920 screen's. Up to there the
/// scene is drawn whole, which is both sharper and cheaper: scaling up a smaller picture costs a
/// software renderer more than the pixels it saves (the yard at 1080 x 1920 on two threads takes
/// about 5 ms whole and 8 ms at 0.75). Larger screens, where a phone's fill rate runs short, are
/// drawn at the scale that keeps to this many pixels.
inline constexpr float kDefaultScenePixels = 1080.0f * 1920.0f;

/// The size of the scene's target on a `screen`-sized framebuffer: each side scaled and rounded,
/// at least 1 pixel. A screen side below 1 counts as 1.
glm::ivec2 SceneTargetSize(glm::ivec2 screen, const RenderScale& scale);

/// The scale `text` asks for: a number in (0, 1]; nothing for anything else.
std::optional<float> ParseRenderScale(std::string_view text);

/// The setting as the player gave it (`--render-scale`), or the default when none was given. A
/// value that is not a number in (0, 1] is logged and the default is used instead.
RenderScale ReadRenderScale(std::optional<std::string_view> text, engine::Log& log);

}  // namespace render
