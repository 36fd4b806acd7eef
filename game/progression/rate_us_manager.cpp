#include "game/progression/rate_us_manager.h"

#include "engine/scene/type_registry.h"

namespace game {

void RateUsManager::Register(engine::TypeRegistry& registry) {
  registry.Add<RateUsManager>("RateUsManager").Method("ShowPopup", &RateUsManager::ShowPopup);
}

void RateUsManager::ShowPopup() { IsReady = false; }

}  // namespace game
