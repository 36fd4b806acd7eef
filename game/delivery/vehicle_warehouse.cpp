/*
 * Keeps a pile of product boxes in two views at once: a list per product, which decides what a
 * vehicle gets and what is saved, and six physical stacks, which decide where a box stands.
 * AddItem puts a piece into both, and loading takes it out of both. Start fills the lists up and
 * rebuilds the saved boxes through the same AddItem. Re-arming the trigger volumes after an
 * addition leads back to OnTriggerEnter, which serves a vehicle already waiting. Counts are saved
 * per product, so a restored pile may mix its stacks differently.
 */
#include "game/delivery/vehicle_warehouse.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/core/resource_list.h"
#include "game/core/saved_keys.h"
#include "game/recycling/box_factory.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/warehouse.h"

namespace game {
namespace {

// The identity rotation: glm's constructor takes w first, so the 1 is the scalar part.
constexpr glm::quat kUnturned{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// The physical stacks are not registered as a field, because AddItem fills them at run time.
void VehicleWarehouse::Register(engine::TypeRegistry& registry) {
  registry.Add<VehicleWarehouse>("VehicleWarehouse")
      .Field("ID", &VehicleWarehouse::ID)
      .Field("_WarehouseItems", &VehicleWarehouse::_WarehouseItems)
      .MinEntries(kProductCount)
      .Field("positionPoints", &VehicleWarehouse::positionPoints)
      .Field("_triggerColliders", &VehicleWarehouse::_triggerColliders)
      .Method("Amount", &VehicleWarehouse::Amount);
}

// Columns run along x, levels along y and rows along z. Stack 4 at level 2 gives column 1 and row
// 1, so it stands one width step across, two height steps up and one length step along. Neither
// argument is range checked.
glm::vec3 VehicleWarehouse::SlotPosition(int stack, int level) {
  const int column = stack % kStacksAcross;
  const int row = stack / kStacksAcross;
  // The spacing of every pile of boxes in the yard.
  return {static_cast<float>(column) * Warehouse::kWidthStep,
          static_cast<float>(level) * Warehouse::kHeightStep,
          static_cast<float>(row) * Warehouse::kLengthStep};
}

// The lists must be complete before the restore, which stops at the first slot without a list and
// would leave later saved counts unread.
void VehicleWarehouse::Start() {
  WarnMissingReferences();
  CompleteProductLists();
  RestoreSavedPieces();
}

void VehicleWarehouse::WarnMissingReferences() const {
  if (!positionPoints) {
    world().log().Warning(Owner() + " has no positionPoints; pieces stack on the stack itself");
  }
  // An empty reference or a volume on a child object does not count; one volume on this very
  // object is enough.
  const bool ownVolume = std::any_of(
      _triggerColliders.begin(), _triggerColliders.end(),
      [this](const auto& trigger) { return trigger && &trigger->gameObject() == &gameObject(); });
  if (!ownVolume) {
    // Trigger reports reach only the components of the volume's own object.
    world().log().Warning(Owner() +
                          ": none of its trigger volumes is on its own object; a vehicle already "
                          "waiting is not loaded when a piece arrives");
  }
}

void VehicleWarehouse::CompleteProductLists() {
  if (_WarehouseItems.size() >= static_cast<std::size_t>(kProductCount)) return;
  world().log().Warning(Owner() + " has " + std::to_string(_WarehouseItems.size()) +
                        " product lists; using one for each of the " +
                        std::to_string(kProductCount) + " products");
  // New lists go on the end, so those already there keep their slot numbers.
  _WarehouseItems.resize(kProductCount);
}

// Pieces come back slot by slot from the bottom up: eight boxes leave two on stacks 0 and 1 and
// one on each of the others. When a box cannot be made the whole restore ends, with the saved
// counts untouched.
void VehicleWarehouse::RestoreSavedPieces() {
  engine::PreferenceStore& store = world().prefs();
  for (int slot = 0; HasSlot(slot); ++slot) {
    const int saved = store.GetInt(SavedKeys::VehicleWarehouseAmount(ID, slot));
    const int restore = RestorableBoxes(world(), saved, Owner());
    for (int i = 0; i < restore; ++i) {
      if (!RestorePiece(slot)) return;
    }
  }
}

bool VehicleWarehouse::RestorePiece(int slot) {
  RecycleItem* box = MakeBox(world(), ProductIdOf(slot), Owner());
  if (!box) return false;
  // Like a piece put down by a carrier, which switched its trigger off when it took it.
  if (auto* trigger = box->GetComponent<engine::SphereCollider>()) trigger->SetEnabled(false);
  // Must not save here: SaveValue writes every slot, so with saved counts of 3 and 2 the first
  // restored piece would overwrite the second count with 0 before it was read.
  AddItem(slot, box->transform(), false);
  return true;
}

void VehicleWarehouse::AddItem(int id, engine::Transform& item, bool instantSave) {
  const int slot = IsProductId(id) ? ProductSlotOf(id) : id;
  // Checked before the piece is filed anywhere, so a removed piece leaves no entry in a list or
  // stack.
  if (!HasSlot(slot)) {
    world().log().Warning(Owner() + ": no product list for id " + std::to_string(id) +
                          "; the piece is removed");
    world().scene().Destroy(item.gameObject());
    return;
  }
  _WarehouseItems[slot].Items.emplace_back(&item.gameObject());
  // The parent comes first because the position and rotation set below are local to it.
  item.SetParent(&Anchor());
  const int stack = LowestStack();
  std::vector<engine::Ref<engine::GameObject>>& pieces = _warehouseStacks[stack];
  pieces.emplace_back(&item.gameObject());
  // The piece is already in the stack, so its level is the size less one: the first piece gets
  // level 0.
  item.SetLocalPosition(SlotPosition(stack, static_cast<int>(pieces.size()) - 1));
  item.SetLocalRotation(kUnturned);
  if (instantSave) SaveValue();
  // Comes last, so that a waiting vehicle that enters again finds the piece filed, placed and,
  // when asked for, saved.
  RearmTriggers();
}

int VehicleWarehouse::Amount(int slot) const {
  return HasSlot(slot) ? static_cast<int>(_WarehouseItems[slot].Items.size()) : 0;
}

bool VehicleWarehouse::HasSlot(int slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < _WarehouseItems.size();
}

engine::Transform& VehicleWarehouse::Anchor() const {
  return positionPoints ? positionPoints->transform() : transform();
}

// Sizes 2, 1, 1, 2, 2, 2 give stack 1, since min_element returns the first of equal minimums. Gaps
// left by loading are thus filled before the pile grows higher.
int VehicleWarehouse::LowestStack() const {
  const auto lowest =
      std::min_element(_warehouseStacks.begin(), _warehouseStacks.end(),
                       [](const auto& a, const auto& b) { return a.size() < b.size(); });
  return static_cast<int>(lowest - _warehouseStacks.begin());
}

void VehicleWarehouse::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& volume = other.gameObject();
  if (!volume.CompareTag(VehicleReceiver::kLoadingTag)) return;
  VehicleReceiver* vehicle = volume.GetComponentInParent<VehicleReceiver>();
  if (vehicle) {
    ServeVehicle(*vehicle);
  } else if (!warned_) {
    warned_ = true;
    world().log().Warning(Owner() + ": \"" + volume.path() + "\" is tagged " +
                          VehicleReceiver::kLoadingTag +
                          " but neither it nor a parent has a vehicle; nothing is loaded");
  }
}

// The vehicle is asked before a piece is taken, so a refusal leaves the stack unchanged. With
// three pieces and an order for two, AddItem returns 1 and then 0; both pieces are loaded and the
// third stays.
void VehicleWarehouse::ServeVehicle(VehicleReceiver& vehicle) {
  _vehicleTask = &vehicle;
  _id = ProductSlotOf(vehicle.ProductID);
  // A vehicle without an order has no product, and so no list.
  if (!HasSlot(_id)) return;
  std::vector<engine::Ref<engine::GameObject>>& items = _WarehouseItems[_id].Items;
  while (!items.empty()) {
    const int stillWanted = vehicle.AddItem();
    if (stillWanted < 0) return;  // the order was full: the piece stays
    // Copied, not referenced, because pop_back destroys the list's own entry.
    const engine::Ref<engine::GameObject> piece = items.back();
    items.pop_back();
    if (engine::GameObject* loaded = piece.get()) LoadPiece(*loaded, vehicle);
    // Saved after each piece, once it has left its list, so the stored count already excludes it.
    SaveValue();
    // A complete order would only refuse the next piece, and count the refusal.
    if (stillWanted == 0) return;
  }
}

void VehicleWarehouse::LoadPiece(engine::GameObject& piece, VehicleReceiver& vehicle) {
  // A piece without a box cannot fly: it is only struck from the stack.
  if (RecycleItem* box = piece.GetComponent<RecycleItem>()) {
    engine::Transform& item = piece.transform();
    // The world pose has to be read before the box moves to the load point, as the throw starts
    // from where the box stood.
    const glm::vec3 fromPosition = item.position();
    const glm::quat fromRotation = item.rotation();
    item.SetParent(&vehicle.GetLoadPoint());
    item.SetLocalPosition(glm::vec3(0.0f));
    item.SetLocalRotation(kUnturned);
    box->ThrowToVehicle(fromPosition, fromRotation, true);
  }
  ShiftItemsAbove(piece);
}

// Products mix in a stack, so the loaded piece may lie in the middle. In a stack of four with the
// piece at level 1, those at levels 2 and 3 drop to 1 and 2. A piece stands in one stack only, so
// the search ends at the first match.
void VehicleWarehouse::ShiftItemsAbove(const engine::GameObject& piece) {
  for (int stack = 0; stack < kStackCount; ++stack) {
    std::vector<engine::Ref<engine::GameObject>>& pieces = _warehouseStacks[stack];
    const auto found = std::find_if(
        pieces.begin(), pieces.end(),
        [&piece](const engine::Ref<engine::GameObject>& ref) { return ref == &piece; });
    if (found == pieces.end()) continue;
    for (auto above = found + 1; above != pieces.end(); ++above) {
      if (engine::GameObject* dropping = above->get()) {
        // The piece is still in the vector, so each index above it is one too high.
        DropOneLevel(*dropping, stack, static_cast<int>(above - pieces.begin()) - 1);
      }
    }
    // Erased only after the loop, because erasing invalidates the iterators the loop uses.
    pieces.erase(found);
    return;
  }
}

void VehicleWarehouse::DropOneLevel(engine::GameObject& piece, int stack, int level) {
  engine::Transform& item = piece.transform();
  const glm::vec3 fromPosition = item.position();
  item.SetLocalPosition(SlotPosition(stack, level));
  // The box is in its new slot at once; its visual drops there from where it was seen.
  if (RecycleItem* box = piece.GetComponent<RecycleItem>()) box->ShiftDown(fromPosition, false);
}

// Writes the same keys RestoreSavedPieces reads. ID is part of each key, so two stacks sharing one
// would overwrite each other's counts.
void VehicleWarehouse::SaveValue() {
  engine::PreferenceStore& store = world().prefs();
  for (int slot = 0; HasSlot(slot); ++slot) {
    store.SetInt(SavedKeys::VehicleWarehouseAmount(ID, slot), Amount(slot));
  }
}

void VehicleWarehouse::RearmTriggers() {
  for (const engine::Ref<engine::SphereCollider>& ref : _triggerColliders) {
    engine::SphereCollider* trigger = ref.get();
    // A volume the scene switched off stays off.
    if (!trigger || !trigger->enabled()) continue;
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
  }
}

std::string VehicleWarehouse::Owner() const { return "VehicleWarehouse " + std::to_string(ID); }

}  // namespace game
