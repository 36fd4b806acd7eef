#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// The root of a screen of UI: its children's positions and sizes are in pixels of the
/// reference resolution, which the front end scales to the real screen.
class Canvas : public Component {
 public:
  static constexpr glm::vec2 kDefaultResolution{1080.0f, 1920.0f};

  static void Register(TypeRegistry& registry);

  /// Logs a resolution that cannot be used (its fallback is in `resolution()`).
  void Awake() override;

  /// `referenceResolution`, or the default 1080 x 1920 when either side is not above 0.
  glm::vec2 resolution() const;

  /// Width and height in pixels, portrait.
  glm::vec2 referenceResolution = kDefaultResolution;
  /// Canvases with a higher order draw on top.
  int sortingOrder = 0;
};

}  // namespace engine
