#pragma once

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace render {

/// A button's rectangle on the screen, pixels with y down, as drawn this frame.
struct HitTarget {
  engine::Ref<engine::Button> button;
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  /// Edges included.
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

}  // namespace render
