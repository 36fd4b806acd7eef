#pragma once

#include <glm/vec2.hpp>

namespace render {

/// The framebuffer the UI is drawn on and the part of it nothing covers.
struct ScreenMetrics {
  /// Framebuffer size, pixels.
  glm::vec2 size{0.0f};
  /// Safe-area insets, pixels in from each edge (notch, rounded corners, home indicator).
  float insetLeft = 0.0f;
  float insetTop = 0.0f;
  float insetRight = 0.0f;
  float insetBottom = 0.0f;
};

}  // namespace render
