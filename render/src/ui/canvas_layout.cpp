/*
 * Fits a canvas of a given resolution into the part of the screen left by the insets, giving its
 * origin, one scale for both axes and its size in canvas units.
 */
#include "render/ui/canvas_layout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
float Inset(float pixels) { return pixels > 0.0f && std::isfinite(pixels) ? pixels : 0.0f; }
bool Positive(glm::vec2 size) {
  return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y);
}
}  // namespace

CanvasLayout LayoutCanvas(const ScreenMetrics& screen, glm::vec2 resolution) {
  const glm::vec2 topLeft{Inset(screen.insetLeft), Inset(screen.insetTop)};
  const glm::vec2 safe =
      screen.size - topLeft - glm::vec2(Inset(screen.insetRight), Inset(screen.insetBottom));
  if (!Positive(safe) || !Positive(resolution)) return {};
  const float scale = std::min(safe.x / resolution.x, safe.y / resolution.y);
  if (!(scale > 0.0f)) return {};  // a tiny screen under a huge resolution
  // The tighter axis fits exactly and the other gains units: a safe area of 1920x1080 for a
  // resolution of 800x600 gives scale 1.8 and a size of about 1067x600.
  return {topLeft, scale, safe / scale};
}

}  // namespace render
