/*
 * Passes the player's entry into the trigger on to RecycleManager, which decides whether the
 * window opens.
 */
#include "game/recycling/ui_recycle.h"

#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/tags.h"
#include "game/recycling/recycle_manager.h"

namespace game {

void UIRecycle::Register(engine::TypeRegistry& registry) { registry.Add<UIRecycle>("UIRecycle"); }

void UIRecycle::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  // Without a manager, walking in does nothing.
  if (RecycleManager* manager = ComponentsManager::RecycleManager()) manager->ShowWindow();
}

}  // namespace game
