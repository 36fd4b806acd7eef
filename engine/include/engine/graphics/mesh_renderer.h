#pragma once

#include "engine/graphics/material.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// Draws the object's `MeshFilter` with a material, while enabled on an active object.
class MeshRenderer : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// Read by the renderer every frame, so changing it takes effect at the next draw.
  Material material;
  /// A soft dark blob on the ground below the object (characters, boxes).
  bool shadow = false;
};

}  // namespace engine
