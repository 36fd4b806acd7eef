/*
 * Gives a garbage piece the mesh that the garbage manager holds for its type, once at Start and
 * again whenever Init is called.
 */
#include "game/recycling/garbage_item.h"

#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/recycling/garbage_manager.h"

namespace game {

void GarbageItem::Register(engine::TypeRegistry& registry) {
  registry.Add<GarbageItem>("GarbageItem")
      .Field("garbageMesh", &GarbageItem::garbageMesh)
      .Field("garbageType", &GarbageItem::garbageType)
      .Method("Init", &GarbageItem::Init)
      .Method("SetGarbageType", &GarbageItem::SetGarbageType);
}

void GarbageItem::Start() { Init(); }

void GarbageItem::Init() {
  GarbageManager* manager = ComponentsManager::GarbageManager();
  if (!garbageMesh || !manager) return;
  garbageMesh->SetPrimitive(manager->GetGarbageTypeMesh(garbageType));
}

// Changes the number only. A type set before Start is picked up there; a later change shows after
// another Init.
void GarbageItem::SetGarbageType(int type) { garbageType = static_cast<GarbageType>(type); }

}  // namespace game
