/*
 * Polls the back key each frame and asks the application to quit when it goes down.
 */
#include "game/core/system_manager.h"

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace game {

void SystemManager::Register(engine::TypeRegistry& registry) {
  registry.Add<SystemManager>("SystemManager");
}

void SystemManager::Update() {
  if (world().input().GetKeyDown(engine::Key::kEscape)) world().application().Quit();
}

}  // namespace game
