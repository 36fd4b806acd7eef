/*
 * Toggles the world-map panel: each call flips _isOpen first and passes the new state to the
 * animator, so two calls restore the earlier state.
 */
#include "game/progression/world_map_ui.h"

#include "engine/animation/animator.h"
#include "engine/scene/type_registry.h"

namespace game {

void WorldMapUI::Register(engine::TypeRegistry& registry) {
  registry.Add<WorldMapUI>("WorldMapUI")
      .Field("worldWrapperAnimator", &WorldMapUI::worldWrapperAnimator)
      .Method("ShowWrapper", &WorldMapUI::ShowWrapper);
}

void WorldMapUI::ShowWrapper() {
  _isOpen = !_isOpen;
  ShowWindowAnimator(worldWrapperAnimator.get(), _isOpen);
}

}  // namespace game
