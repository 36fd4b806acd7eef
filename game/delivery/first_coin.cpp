/*
 * Destroys its own bundle at start if the save holds FirstStart; the key's presence decides, not
 * its value.
 */
#include "game/delivery/first_coin.h"

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/saved_keys.h"

namespace game {

void FirstCoin::Register(engine::TypeRegistry& registry) { registry.Add<FirstCoin>("FirstCoin"); }

void FirstCoin::Start() {
  if (Has(world().prefs(), SavedKeys::FirstStart)) world().scene().Destroy(gameObject());
}

}  // namespace game
