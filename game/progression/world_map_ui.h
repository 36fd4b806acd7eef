#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/window_show.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The world-map panel, opened and closed by the same call from its stand-to-open button and its
/// own close control.
class WorldMapUI : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Opens the panel when closed, closes it when open.
  void ShowWrapper();

  /// The panel, driven by its bool "show".
  engine::Ref<engine::Animator> worldWrapperAnimator;
  /// The panel is shown.
  bool _isOpen = false;
};

}  // namespace game
