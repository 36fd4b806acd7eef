/*
 * Turns stored boxes into product boxes through two lists. A box handed over joins the pile; the
 * frame update moves the top one to the conveyor on a timer, and the fixed update carries it to
 * the end, where the output place is asked for a product and the old box is destroyed. The pile
 * cursor has to move in step with the pile, since it picks the next box's slot. Both adding to the
 * pile and sending from it save its size, from which the pile is rebuilt at start; boxes already
 * on the conveyor are not in that number.
 */
#include "game/production/machine_crafting.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/machines_event_manager.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/ads_manager.h"
#include "game/production/machine_trigger_id.h"
#include "game/production/missing_references.h"
#include "game/recycling/box_factory.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/warehouse_place.h"

namespace game {
namespace {

// Lands exactly on the target once it is within reach, so a box cannot overshoot: with a limit of
// 0.25, going from 0 to 1 gives 0.25, and from 0.9 gives 1. The zero test guards the division
// below.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
  const glm::vec3 way = to - from;
  const float distance = glm::length(way);
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + way / distance * maxDistance;
}

// Box n of the pile sits at width n mod 2 and height n div 2.
glm::vec3 PileSlot(const Warehouse& cursor) {
  return {static_cast<float>(cursor.Width) * Warehouse::kWidthStep,
          static_cast<float>(cursor.Height) * Warehouse::kHeightStep,
          static_cast<float>(cursor.Length) * Warehouse::kLengthStep};
}

}  // namespace

void MachineCrafting::Register(engine::TypeRegistry& registry) {
  registry.Add<MachineCrafting>("MachineCrafting")
      .Field("ID", &MachineCrafting::ID)
      .Field("NecessaryResource", &MachineCrafting::NecessaryResource)
      .Field("positionPoints", &MachineCrafting::positionPoints)
      .MinEntries(kPositionPointCount)
      .Field("_warehousePlace", &MachineCrafting::_warehousePlace)
      .Field("conveyorMoveMesh", &MachineCrafting::conveyorMoveMesh)
      .Field("_machineTriggerID", &MachineCrafting::_machineTriggerID)
      .Field("levelDisplayText", &MachineCrafting::levelDisplayText)
      .Field("noMaterialSign", &MachineCrafting::noMaterialSign)
      .Method("SetLevel", &MachineCrafting::SetLevel)
      .Method("SetTaskProductID", &MachineCrafting::SetTaskProductID)
      .Method("PileCount", &MachineCrafting::PileCount)
      .Method("ConveyorCount", &MachineCrafting::ConveyorCount);
}

void MachineCrafting::OnEnable() {
  WarnMissingReferences();
  // The handler captures this machine, so the id is kept for OnDisable to remove it; a handler
  // left behind could be called on a machine that is disabled or gone.
  sortingModuleHandler_ = MachinesEventManager::OnBuildSortingModule.Subscribe(
      [this](ResourceList resource) { OnBuildSortingModule(resource); });
}

void MachineCrafting::OnDisable() {
  MachinesEventManager::OnBuildSortingModule.Unsubscribe(sortingModuleHandler_);
}

void MachineCrafting::Start() {
  ShowSignUnlessSupplied();
  InitSaveValues();
}

void MachineCrafting::Update() {
  // An empty pile also pauses the timer. If the last box left with 2 s on the clock, a box added
  // much later still waits those 2 s.
  if (_items.empty()) return;
  if (_tempWorkTimer > 0.0f) {
    _tempWorkTimer -= world().time().deltaTime();
    return;
  }
  // Set afresh instead of added to, so the overshoot of the last frame is dropped and the interval
  // is never shorter than the constant.
  _tempWorkTimer = kWorkSeconds;
  SendTopBoxDown();
}

void MachineCrafting::FixedUpdate() {
  // With nothing riding, the belt stands still too.
  if (_itemsTransform.empty()) return;
  const glm::vec3 end = Point(kConveyorEnd).position();
  const float step = ConveyorStep();
  // Boxes ride in the order they were put on; a box destroyed by something else only leaves the
  // conveyor.
  std::erase_if(_itemsTransform, [&](const engine::Ref<engine::GameObject>& ref) {
    engine::GameObject* box = ref.get();
    // The test itself moves the box. The standard applies the predicate exactly once per element,
    // so each box takes one step per call.
    return !box || Ride(*box, end, step);
  });
  _itemTransformCounter = static_cast<int>(_itemsTransform.size());
  ScrollBelt();
}

void MachineCrafting::AddItemInMachine(engine::Transform& item) {
  _items.emplace_back(&item.gameObject());
  // The parent comes first, because the local position and rotation set below are relative to it.
  item.SetParent(&Point(kPileParent));
  // On so that it meets the product trigger on the way; carried boxes have it off.
  if (auto* trigger = item.gameObject().GetComponent<engine::SphereCollider>()) {
    trigger->SetEnabled(true);
  }
  item.SetLocalPosition(PileSlot(pileCursor_));
  item.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Advanced only after the slot was read: the box takes the current slot and the cursor then
  // points to the one for the next box.
  pileCursor_.Advance(kPileWidth, kPileLength);
  SavePile();
}

void MachineCrafting::SetLevel(int level) {
  if (level < 0) {
    // Below 0 the conveyor would stand still or run backwards.
    world().log().Warning("MachineCrafting " + std::to_string(ID) + ": level " +
                          std::to_string(level) + " is below 0; using 0");
    level = 0;
  }
  _level = level;
  if (engine::TextLabel* label = levelDisplayText.get()) {
    // Widened before adding 1, so the largest int level does not overflow.
    label->SetText("lvl " + std::to_string(static_cast<long long>(level) + 1));
  }
}

void MachineCrafting::SetTaskProductID(int id) {
  if (MachineTriggerID* trigger = _machineTriggerID.get()) {
    // The id lives only in the trigger, and Deliver reads it on arrival, so a change also applies
    // to boxes already riding.
    trigger->ID = id;
  } else {
    world().log().Warning("MachineCrafting " + std::to_string(ID) +
                          ": no product trigger; product " + std::to_string(id) + " not set");
  }
}

void MachineCrafting::OnBuildSortingModule(ResourceList resource) {
  if (static_cast<int>(resource) != NecessaryResource) return;
  if (engine::GameObject* sign = noMaterialSign.get()) sign->SetActive(false);
}

float MachineCrafting::ConveyorStep() const {
  // The speed multiplier scales the base step but not the level's share. At level 3 a multiplier
  // of 1 gives 0.007 + 0.003 = 0.010, and a multiplier of 2 gives 0.014 + 0.003 = 0.017.
  return static_cast<float>(ADSManager::SpeedMultiple) * kConveyorStep +
         static_cast<float>(_level) * kLevelStep;
}

engine::Transform& MachineCrafting::Point(std::size_t index) const {
  return HasPoint(index) ? positionPoints[index]->transform() : transform();
}

bool MachineCrafting::HasPoint(std::size_t index) const {
  // The index is checked first, so a list that is too short is never read past its end.
  return index < positionPoints.size() && positionPoints[index];
}

void MachineCrafting::WarnMissingReferences() const {
  MissingReferences missing;
  missing.Need(HasPoint(kConveyorStart), "conveyor start");
  missing.Need(HasPoint(kConveyorEnd), "conveyor end");
  missing.Need(HasPoint(kPileParent), "pile parent");
  missing.Need(static_cast<bool>(conveyorMoveMesh), "belt renderer");
  missing.Need(static_cast<bool>(_warehousePlace), "output place");
  missing.Need(static_cast<bool>(_machineTriggerID), "product trigger");
  if (missing.empty()) return;
  // The machine itself stands in for a missing point; without a place or trigger, boxes that
  // reach the end are lost.
  world().log().Warning("MachineCrafting " + std::to_string(ID) + " has no " + missing.list() +
                        "; it runs without");
}

void MachineCrafting::ShowSignUnlessSupplied() {
  const RecycleManager* recycle = ComponentsManager::RecycleManager();
  if (!recycle) {
    world().log().Warning("MachineCrafting " + std::to_string(ID) +
                          ": no RecycleManager; the no-material sign stays as the scene has it");
    return;
  }
  // This method only ever turns the sign on. When the resource is available the sign keeps the
  // state the scene gave it.
  if (recycle->ResourceAvailable(static_cast<ResourceList>(NecessaryResource))) return;
  if (engine::GameObject* sign = noMaterialSign.get()) sign->SetActive(true);
}

void MachineCrafting::InitSaveValues() {
  // Read before any box is restored, because each restored box saves the pile's size under the
  // same key.
  _savedValue = world().prefs().GetInt(SavedKeys::MachinesSavedValues.Of(ID));
  // A machine bought this frame may be handed boxes before it starts; they are saved already,
  // and restoring them again would double them.
  const int restore =
      RestorableBoxes(world(), _savedValue, "MachineCrafting " + std::to_string(ID)) - PileCount();
  // If 5 boxes can be restored and 2 are already piled, 3 are made. A result of zero or less makes
  // none.
  for (int i = 0; i < restore; ++i) {
    if (!RestoreBox()) return;
  }
}

bool MachineCrafting::RestoreBox() {
  RecycleItem* box = MakeBox(world(), NecessaryResource, "MachineCrafting " + std::to_string(ID));
  if (!box) return false;
  AddItemInMachine(box->transform());
  return true;
}

void MachineCrafting::SendTopBoxDown() {
  // The reference is moved out before the entry is popped. It may be empty if the box was
  // destroyed elsewhere; the pile, the cursor and the saved size still step back together, and
  // only the ride is skipped.
  const engine::Ref<engine::GameObject> top = std::move(_items.back());
  _items.pop_back();
  pileCursor_.StepBack(kPileWidth, kPileLength);
  SavePile();
  if (engine::GameObject* box = top.get()) {
    box->transform().SetPosition(Point(kConveyorStart).position());
    _itemsTransform.push_back(top);
  }
  _itemTransformCounter = static_cast<int>(_itemsTransform.size());
}

bool MachineCrafting::Ride(engine::GameObject& box, glm::vec3 end, float step) {
  engine::Transform& pose = box.transform();
  pose.SetPosition(MoveTowards(pose.position(), end, step));
  // Tested after the move: at a step of 0.007, a box 0.105 away comes to 0.098 and is delivered in
  // the same step. A true result makes the caller drop it from the conveyor.
  if (!(glm::distance(pose.position(), end) < kDeliveryDistance)) return false;
  Deliver(box);
  return true;
}

void MachineCrafting::Deliver(engine::GameObject& box) {
  // A fresh product box of the trigger's id, whatever the riding box showed.
  const MachineTriggerID* trigger = _machineTriggerID.get();
  if (WarehousePlace* place = _warehousePlace.get(); place && trigger) place->AddItem(trigger->ID);
  // The riding box goes whether or not a product was added, so it cannot pile up at the end.
  world().scene().Destroy(box);
}

void MachineCrafting::ScrollBelt() {
  engine::MeshRenderer* belt = conveyorMoveMesh.get();
  if (!belt) return;
  // Whole texture widths look the same, so only the fraction is kept: a long game's offset
  // stays precise.
  const double scrolled = std::fmod(double{kBeltScroll} * world().time().time(), 1.0);
  belt->material.textureOffset = {0.0f, -static_cast<float>(scrolled)};
}

void MachineCrafting::SavePile() {
  // Only the count is stored, under a key made from the machine's ID, so two machines sharing an
  // ID would overwrite each other's pile.
  world().prefs().SetInt(SavedKeys::MachinesSavedValues.Of(ID), PileCount());
}

}  // namespace game
