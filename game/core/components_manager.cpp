#include "game/core/components_manager.h"

namespace game {

engine::World* ComponentsManager::world_ = nullptr;
std::uint64_t ComponentsManager::generation_ = 1;

void ComponentsManager::Reset(engine::World& world) {
  world_ = &world;
  ++generation_;
}

namespace {
// Linked in with any use of a slot (they read world_), so every world made afterwards resets
// the registry before its scene exists.
const auto kResetOnNewWorld = engine::World::Created().Subscribe(
    [](engine::World& world) { ComponentsManager::Reset(world); });
}  // namespace

}  // namespace game
