#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// The sun: light travelling along its object's forward axis, plus the ambient light that every
/// surface gets. The front end lights the scene with the first active one.
class Light : public Component {
 public:
  static void Register(TypeRegistry& registry);

  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  Color ambientColor{0.45f, 0.47f, 0.52f, 1.0f};
};

}  // namespace engine
