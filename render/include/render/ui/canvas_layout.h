#pragma once

#include <glm/vec2.hpp>

#include "render/ui/screen_metrics.h"

namespace render {

/// Where a canvas lies on the screen: its rect covers the whole safe area, measured in reference
/// pixels scaled uniformly so that the reference resolution just fits. Anchored elements follow
/// the phone's real aspect, and nothing lies under a notch.
struct CanvasLayout {
  /// Screen pixels of the canvas rect's top-left corner (the safe area's).
  glm::vec2 origin{0.0f};
  /// Screen pixels per reference pixel; 0 when there is nothing to draw on.
  float scale = 0.0f;
  /// The canvas rect, reference pixels.
  glm::vec2 size{0.0f};

  bool drawable() const { return scale > 0.0f; }
  glm::vec2 ToScreen(glm::vec2 reference) const { return origin + reference * scale; }
};

/// The layout of a canvas of reference resolution `resolution` (pixels) on `screen`. A screen or
/// safe area that is empty, negative or not a number gives a layout that is not drawable; an
/// inset that is negative or not a number counts as 0.
CanvasLayout LayoutCanvas(const ScreenMetrics& screen, glm::vec2 resolution);

}  // namespace render
