#include "game/monetisation/ads_manager.h"

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace game {

std::int32_t ADSManager::MoneyMultiple = 1;
std::int32_t ADSManager::SpeedMultiple = 1;

void ADSManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSManager>("ADSManager");
}

namespace {
// Defined with the multipliers, so any reader of them links this in: a boost of one world never
// carries into the next.
const auto kResetOnNewWorld = engine::World::Created().Subscribe([](engine::World&) {
  ADSManager::MoneyMultiple = 1;
  ADSManager::SpeedMultiple = 1;
});
}  // namespace

}  // namespace game
