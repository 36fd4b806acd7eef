/*
 * Prices a build pad and reads the money still owed on a build.
 */
#include "game/progression/build_pads.h"

#include <climits>

#include "engine/core/bounded.h"
#include "engine/core/world.h"
#include "engine/scene/game_object.h"
#include "game/core/saved_keys.h"
#include "game/progression/ui_button_interactable.h"

namespace game {

void PriceBuildPad(const engine::GameObject* padObject, int owed, int id) {
  if (!padObject) return;
  if (auto* pad = padObject->GetComponentInChildren<UI_Button_Interactable>(true)) {
    pad->SetPrice(owed, id);
  }
}

int OwedBuildPrice(engine::World& world, const std::string& key, int scenePrice) {
  const std::optional<std::int32_t> owed = world.prefs().FindInt(key);
  // A missing key, not a 0, selects the scene price: with a scene price of 500, a saved 0 stays 0
  // and a saved -20 becomes 0.
  if (!owed) return scenePrice;
  return engine::Bounded(world.log(), SavedLabel(key), *owed, 0, INT_MAX);
}

}  // namespace game
