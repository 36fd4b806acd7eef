/*
 * Sizes the target the scene is drawn into, from either a fixed factor parsed out of optional text
 * or, without one, a pixel budget that shrinks large screens.
 */
#include "render/scene/render_scale.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/charconv.h"
#include "engine/core/log.h"

namespace render {

glm::ivec2 SceneTargetSize(glm::ivec2 screen, const RenderScale& scale) {
  const int width = std::max(screen.x, 1);
  const int height = std::max(screen.y, 1);
  const double pixels = static_cast<double>(width) * height;
  // The root spreads the cut in area over both sides: a screen with four times kDefaultScenePixels
  // gets 0.5 per side, and a smaller one stays at 1.
  const double factor =
      scale.fixed ? *scale.fixed : std::min(1.0, std::sqrt(kDefaultScenePixels / pixels));
  const auto side = [factor](int screenSide) {
    return std::max(1, static_cast<int>(std::lround(screenSide * factor)));
  };
  return {side(width), side(height)};
}

std::optional<float> ParseRenderScale(std::string_view text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [stop, error] = engine::chars::from_chars(text.data(), end, value);
  // Text left over after the number, as in "0.5x", is refused too.
  if (error != std::errc() || stop != end) return std::nullopt;
  // NaN fails both comparisons.
  if (!(value > 0.0f && value <= 1.0f)) return std::nullopt;
  return value;
}

RenderScale ReadRenderScale(std::optional<std::string_view> text, engine::Log& log) {
  if (!text) return {};
  const std::optional<float> fixed = ParseRenderScale(*text);
  if (!fixed) {
    log.Warning("render scale '" + std::string(*text) +
                "' is not a number above 0 and at most 1; drawing the scene at the default scale");
  }
  // After a warning `fixed` is empty, so SceneTargetSize uses the budget.
  return {fixed};
}

}  // namespace render
