#include "game/progression/upgrade_manager.h"

#include "engine/animation/animator.h"
#include "engine/scene/type_registry.h"

namespace game {

void UpgradeManager::Register(engine::TypeRegistry& registry) {
  registry.Add<UpgradeManager>("UpgradeManager")
      .Field("windowWrapper", &UpgradeManager::windowWrapper)
      .Method("ShowWindow", &UpgradeManager::ShowWindow)
      .Method("CloseWindow", &UpgradeManager::CloseWindow);
}

void UpgradeManager::ShowWindow() { SetOpen(true); }

void UpgradeManager::CloseWindow() { SetOpen(false); }

void UpgradeManager::SetOpen(bool open) {
  _isOpen = open;
  if (engine::Animator* window = windowWrapper.get()) window->SetBool(kShow, open);
}

void UpgradeManager::AdsUpgrade(int /*id*/) {}

}  // namespace game
