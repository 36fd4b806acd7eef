/*
 * Times how long the player stands in a trigger, then opens one of two windows. Entering restarts
 * the timer and arms _isPlayer, Update hands both to StandToOpenDue every frame, and a true answer
 * leads to Open. Leaving disarms the button, so a short visit does not count towards the next one.
 */
#include "game/progression/ui_button_open_wrapper.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/tags.h"
#include "game/progression/stand_to_open.h"
#include "game/progression/upgrade_manager.h"
#include "game/progression/world_map_ui.h"

namespace game {

void UIButton_OpenWrapper::Register(engine::TypeRegistry& registry) {
  registry.Add<UIButton_OpenWrapper>("UIButton_OpenWrapper")
      .Field("worldMapButton", &UIButton_OpenWrapper::worldMapButton);
}

void UIButton_OpenWrapper::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  _timerToOpen = 0.0f;
  _isPlayer = true;
}

void UIButton_OpenWrapper::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag(kPlayerTag)) _isPlayer = false;
}

void UIButton_OpenWrapper::Update() {
  if (StandToOpenDue(_isPlayer, _timerToOpen, world().time().deltaTime())) Open();
}

void UIButton_OpenWrapper::Open() {
  // One of the two pointers is null by choice, so both being null means the wanted window was not
  // found.
  WorldMapUI* map = worldMapButton ? ComponentsManager::WorldMapUI() : nullptr;
  UpgradeManager* upgrades = worldMapButton ? nullptr : ComponentsManager::UpgradeManager();
  // ShowWrapper toggles, so standing here again closes an open map, while ShowWindow leaves its
  // window open.
  if (map) map->ShowWrapper();
  if (upgrades) upgrades->ShowWindow();
  if (map || upgrades || warnedNoTarget_) return;
  warnedNoTarget_ = true;
  world().log().Warning("stand-to-open button \"" + gameObject().path() + "\": the scene has no " +
                        (worldMapButton ? "WorldMapUI" : "UpgradeManager") + "; it opens nothing");
}

}  // namespace game
