/*
 * Swaps the doors of an area once the player level reaches what the area needs. While enabled it
 * listens to PlayerLevelEvent, and each announcement sends CheckDoorState through all the items.
 * OnEnable must find the PlayerData before it subscribes, because the handler reads the level from
 * it without a test.
 */
#include "game/progression/unlock_area_manager.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/player_data.h"

namespace game {

void UnlockAreaManager::Register(engine::TypeRegistry& registry) {
  registry.Add<UnlockAreaManager>("UnlockAreaManager")
      .Field("unlockItems", &UnlockAreaManager::unlockItems);
}

void UnlockAreaManager::OnEnable() {
  playerData_ = world().scene().FindObjectOfType<PlayerData>();
  if (!playerData_) {
    world().log().Warning("UnlockAreaManager: the scene has no PlayerData; every door stays shut");
    return;
  }
  levelId_ = playerData_->PlayerLevelEvent.Subscribe([this](int level) { CheckDoorState(level); });
}

void UnlockAreaManager::OnDisable() {
  // Without a PlayerData nothing was subscribed, so there is nothing to undo.
  if (playerData_) playerData_->PlayerLevelEvent.Unsubscribe(levelId_);
}

bool UnlockAreaManager::IsOpen(const UnlockAreaItem& item) const {
  // Without a PlayerData every area counts as closed, even one that needs level 0.
  return playerData_ && playerData_->GetLevel() >= item.NeedLevel;
}

void UnlockAreaManager::CheckDoorState(int level) {
  // Only subscribed with a PlayerData, whose level the label shows.
  const std::string current = std::to_string(playerData_->GetLevel());
  for (const UnlockAreaItem& item : unlockItems) {
    // With NeedLevel 3, level 2 leaves the door alone and level 3 opens it. The label is not
    // capped, so level 5 reads "5/3".
    if (level >= item.NeedLevel) OpenArea(item);
    if (item.UnlockStatusText) {
      item.UnlockStatusText->SetText(current + "/" + std::to_string(item.NeedLevel));
    }
  }
}

void UnlockAreaManager::OpenArea(const UnlockAreaItem& item) {
  if (item.LockedDoorObject) item.LockedDoorObject->SetActive(false);
  if (item.OpenedDoorObject) item.OpenedDoorObject->SetActive(true);
  // Buying again is harmless: the vehicle only opens its place and starts an order once.
  if (item.OpenFirstVehicle) item.OpenFirstVehicle->Buy();
}

}  // namespace game
