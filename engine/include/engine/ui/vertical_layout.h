#pragma once

#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// Stacks the UI elements under it from the top: each active child's rect is placed `spacing`
/// reference pixels below the one before, in child order, every frame, so entries made or
/// removed at run time close up by themselves.
class VerticalLayout : public Component {
 public:
  static void Register(TypeRegistry& registry);

  void Update() override;

  /// Reference pixels from one child's position to the next's.
  float spacing = 100.0f;
};

}  // namespace engine
