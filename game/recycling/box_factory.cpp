/*
 * Turns saved counts and ids into boxes. RestorableBoxes keeps a saved count within range, and
 * MakeBox copies the template that the recycle machine holds, then dresses the copy according to
 * its id. Both use the owner's name just for their log lines.
 */
#include "game/recycling/box_factory.h"

#include <string>

#include "engine/core/bounded.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "game/core/components_manager.h"
#include "game/core/resource_list.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"

namespace game {

int RestorableBoxes(engine::World& world, int saved, std::string_view owner) {
  return engine::Bounded(world.log(), std::string(owner) + ": saved count", saved, 0,
                         kMaxRestoredBoxes);
}

RecycleItem* MakeBox(engine::World& world, int id, std::string_view owner) {
  const RecycleMachine* machine = ComponentsManager::RecycleMachine();
  const engine::GameObject* prefab = machine ? machine->boxPrefab.get() : nullptr;
  if (!prefab) {
    world.log().Warning(std::string(owner) +
                        ": no box template on the recycle machine; box not made");
    return nullptr;
  }
  engine::GameObject& box =
      world.scene().Instantiate(*prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  RecycleItem* item = box.GetComponent<RecycleItem>();
  // The copy is already in the scene here, so it has to be destroyed before null is returned, or a
  // stray object would stay at the origin.
  if (!item) {
    world.log().Warning(std::string(owner) + ": the box template has no RecycleItem; box not made");
    world.scene().Destroy(box);
    return nullptr;
  }
  item->ID = id;
  // Material ids take their colour and mark from the garbage manager; without a manager, a
  // renderer or a mark, that part keeps the template's look.
  if (IsMaterialId(id)) {
    const GarbageManager* garbage = ComponentsManager::GarbageManager();
    engine::MeshRenderer* renderer = box.GetComponentInChildren<engine::MeshRenderer>();
    if (garbage && renderer) renderer->material = garbage->GetGarbageTypeMaterial(id);
    if (engine::MeshFilter* symbol = item->symbolMesh.get(); garbage && symbol) {
      symbol->SetPrimitive(garbage->GetGarbageTypeMesh(static_cast<GarbageType>(id)));
    }
  } else {
    item->SetInnerObject(id);
  }
  return item;
}

}  // namespace game
