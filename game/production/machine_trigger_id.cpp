/*
 * Turns a box that enters the trigger volume into the product `ID`, which the scene supplies; a
 * collider without a RecycleItem is ignored.
 */
#include "game/production/machine_trigger_id.h"

#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "game/recycling/recycle_item.h"

namespace game {

void MachineTriggerID::Register(engine::TypeRegistry& registry) {
  registry.Add<MachineTriggerID>("MachineTriggerID").Field("ID", &MachineTriggerID::ID);
}

void MachineTriggerID::OnTriggerEnter(engine::Collider& other) {
  if (RecycleItem* box = other.GetComponent<RecycleItem>()) box->SetInnerObject(ID);
}

}  // namespace game
