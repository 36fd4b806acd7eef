#include "game/monetisation/ads_manager.h"

#include "engine/scene/type_registry.h"

namespace game {

void ADSManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSManager>("ADSManager");
}

}  // namespace game
