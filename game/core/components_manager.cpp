/*
 * Points the manager lookup at a new world and outdates each slot's cache by raising one counter.
 */
#include "game/core/components_manager.h"

namespace game {

void ComponentsManager::Reset(engine::World& world) {
  world_ = &world;
  ++generation_;
}

}  // namespace game
