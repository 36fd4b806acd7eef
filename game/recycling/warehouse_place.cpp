#include "game/recycling/warehouse_place.h"

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/core/saved_keys.h"
#include "game/player/player_bag.h"
#include "game/recycling/box_factory.h"
#include "game/recycling/recycle_item.h"

namespace game {
void WarehousePlace::Register(engine::TypeRegistry& registry) {
  registry.Add<WarehousePlace>("WarehousePlace")
      .Field("id", &WarehousePlace::id)
      .Field("resourceWarehousePoints", &WarehousePlace::resourceWarehousePoints)
      .Field("maxWidth", &WarehousePlace::maxWidth)
      .Field("maxLength", &WarehousePlace::maxLength)
      .Method("AddItem", &WarehousePlace::AddItem)
      .Method("ItemInWarehouse", &WarehousePlace::ItemInWarehouse);
}

void WarehousePlace::OnEnable() { Init(); }

void WarehousePlace::Init() {
  _animator = GetComponent<engine::Animator>();
  _collider = GetComponent<engine::SphereCollider>();
  // Buildings are shown once and never hidden, so this restores once; a second enable must not
  // pile the saved boxes on top of the ones already here.
  if (restored_) return;
  restored_ = true;
  if (maxWidth < 1 || maxLength < 1) {
    world().log().Warning("WarehousePlace " + std::to_string(id) +
                          ": grid size below 1; using 1 box across and along");
  }
  engine::PreferenceStore& store = world().prefs();
  _savedValue = store.GetInt(SavedKeys::WarehousePlaceValue.Of(id));
  const int restore = RestorableBoxes(world(), _savedValue, "WarehousePlace " + std::to_string(id));
  for (int i = 0; i < restore; ++i) AddItem(id);
  // A new game opens with two products on the first machine's place to deliver. Adding them
  // writes the key, so this happens once per saved game.
  if (id == kStarterPlaceId && !store.HasKey(SavedKeys::WarehousePlaceValue.Of(id))) {
    for (int i = 0; i < kStarterBoxes; ++i) AddItem(kStarterPlaceId);
  }
}

void WarehousePlace::AddItem(int boxId) {
  RecycleItem* item = MakeBox(world(), boxId, "WarehousePlace " + std::to_string(id));
  if (!item) return;
  _clone = &item->gameObject();
  _recycleItems.emplace_back(item);
  const engine::GameObject* anchor = resourceWarehousePoints.get();
  const glm::vec3 origin = anchor ? anchor->transform().position() : transform().position();
  item->transform().SetPosition(origin + _warehouse.Offset());
  AddItemGrid();
  RearmTrigger();
}

void WarehousePlace::AddItemGrid() {
  _warehouse.Advance(std::max(maxWidth, 1), std::max(maxLength, 1));
  SaveValue();
}

void WarehousePlace::UseItemGrid() {
  _warehouse.StepBack(std::max(maxWidth, 1), std::max(maxLength, 1));
  SaveValue();
}

void WarehousePlace::SaveValue() {
  world().prefs().SetInt(SavedKeys::WarehousePlaceValue.Of(id), ItemInWarehouse());
}

void WarehousePlace::RearmTrigger() {
  engine::SphereCollider* trigger = _collider.get();
  if (!trigger || !trigger->enabled()) return;
  trigger->SetEnabled(false);
  trigger->SetEnabled(true);
}

void WarehousePlace::SetIn(bool in) {
  if (engine::Animator* animator = _animator.get()) animator->SetBool("in", in);
}

void WarehousePlace::OnTriggerEnter(engine::Collider& other) {
  PlayerBag* bag = other.GetComponent<PlayerBag>();
  if (!bag) return;
  _playerBag = bag;
  // A worker passing on its way elsewhere takes nothing: only the place it was sent to serves it.
  const CarrierWorker* worker = bag->_aiCharacter.get();
  if (!_recycleItems.empty() && (bag->IsPlayer() || (worker && worker->IsCurrentSource(*this)))) {
    _isWorking = true;
  }
  SetIn(true);
}

void WarehousePlace::OnTriggerExit(engine::Collider& other) {
  PlayerBag* bag = other.GetComponent<PlayerBag>();
  if (!bag) return;
  // Any carrier leaving stops the handing for all, until the next one enters.
  _playerBag = bag;
  _isWorking = false;
  SetIn(false);
}

void WarehousePlace::Update() {
  if (!_isWorking) return;
  if (_tempTimer > 0.0f) {
    _tempTimer -= world().time().deltaTime();
    return;
  }
  PlayerBag* bag = _playerBag.get();
  if (!bag || bag->ItemCounter() > bag->MaxCapacity() || bag->_isGarbage) {
    _isWorking = false;
    return;
  }
  _tempTimer = kHandOverSeconds;
  HandTopBox(*bag);
  _isWorking = !_recycleItems.empty();
}

void WarehousePlace::HandTopBox(PlayerBag& bag) {
  if (_recycleItems.empty()) return;
  RecycleItem* top = _recycleItems.back().get();
  _recycleItems.pop_back();
  // A box destroyed by something else only frees its slot.
  if (top) bag.AddRecycleItem(*top);
  UseItemGrid();
}

}  // namespace game
