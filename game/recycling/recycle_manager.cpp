#include "game/recycling/recycle_manager.h"

#include "engine/scene/type_registry.h"

namespace game {

void RecycleManager::Register(engine::TypeRegistry& registry) {
  registry.Add<RecycleManager>("RecycleManager").Method("GetLevel", &RecycleManager::GetLevel);
}

}  // namespace game
