#include "game/player/player_bag.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/rotation.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/delivery/vehicle_task.h"
#include "game/delivery/vehicle_warehouse.h"
#include "game/player/audio_manager.h"
#include "game/player/character_animator.h"
#include "game/player/compass_controller.h"
#include "game/player/compass_manager.h"
#include "game/production/machine_crafting.h"
#include "game/recycling/garbage_item.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"

namespace game {

namespace {

// The hand-over interval runs from its slowest at capacity setting 2 to its fastest at 22.
constexpr int kFastestCapacity = 22;
constexpr float kCapacitySpan = 20.0f;
constexpr float kSlowdownSeconds = 0.15f;
constexpr float kFastestSeconds = 0.1f;
// Every carried item faces sideways on the stack, degrees.
constexpr glm::vec3 kCarriedEuler{0.0f, 90.0f, 0.0f};

using Point = engine::Ref<engine::GameObject>;

Point First(const std::vector<Point>& points) { return points.empty() ? nullptr : points.front(); }

}  // namespace

void PlayerBag::Register(engine::TypeRegistry& registry) {
  registry.Add<PlayerBag>("PlayerBag")
      .Field("parentTransformForGarbageItems", &PlayerBag::parentTransformForGarbageItems)
      .Field("compassController", &PlayerBag::compassController)
      .Field("maxCapacityObject", &PlayerBag::maxCapacityObject)
      .Method("UpdateCapacity", &PlayerBag::UpdateCapacity)
      .Method("ThrowEverythingOut", &PlayerBag::ThrowEverythingOut);
}

float PlayerBag::HandOverInterval(int maxCapacity) {
  const float slowness =
      std::max(0.0f, static_cast<float>(kFastestCapacity - maxCapacity) / kCapacitySpan);
  return slowness * kSlowdownSeconds + kFastestSeconds;
}

void PlayerBag::Start() {
  _characterAnimator = GetComponent<CharacterAnimator>();
  if (!parentTransformForGarbageItems) {
    world().log().Warning("PlayerBag on \"" + gameObject().path() +
                          "\" has no stack anchor; items stack on the carrier itself");
  }
  _giveAwayTimer = HandOverInterval(_maxCapacity);
}

void PlayerBag::Update() {
  PullTopGarbage();
  // Active kinds share one countdown and each counts it down, so two step about twice as often.
  const float deltaTime = world().time().deltaTime();
  if (_isGetItemActive && HandOverDue(deltaTime)) GiveAwayItemCraftingFunc(_id);
  if (_isGetItemToVehicleWarehouseActive && HandOverDue(deltaTime)) {
    GiveAwayItemToVehicleWarehouse();
  }
  if (_isTaskWork && HandOverDue(deltaTime)) GiveAwayItemTask(_id);
}

void PlayerBag::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag(kTrashCanTag)) ThrowEverythingOut();
  if (GarbageItem* garbage = object.GetComponent<GarbageItem>(); garbage && !_isResource) {
    // A full stack ignores the piece and whatever else this volume is.
    if (_itemCounter > _maxCapacity) return;
    PickUpGarbage(*garbage);
  }
  if (RecycleMachine* machine = object.GetComponent<RecycleMachine>(); machine && _isGarbage) {
    StartGarbageHandOver(*machine);
  }
  if (MachineCrafting* crafting = object.GetComponent<MachineCrafting>()) {
    StartCraftingHandOver(*crafting);
  }
  if (VehicleWarehouse* loadingStack = object.GetComponent<VehicleWarehouse>()) {
    StartLoadingStackHandOver(*loadingStack);
  }
  if (object.CompareTag(kVehicleTaskTag)) StartVehicleHandOver(object);
}

void PlayerBag::UpdateCapacity(int value) {
  _maxCapacity = value + 2;
  _giveAwayTimer = HandOverInterval(_maxCapacity);
}

void PlayerBag::AddRecycleItem(RecycleItem& box) {
  if (_isGarbage) {
    CheckMaxCapacity();
    return;
  }
  AddItemInBag(box.gameObject());
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(First(box.ID >= RecycleItem::kFirstProductId ? points->VehiclePoint
                                                                : points->MachineReceivingPoint));
  }
  recycleItem.emplace_back(&box);
  _isResource = true;
  world().haptics().LightImpact();
  CheckMaxCapacity();
}

void PlayerBag::AddItemInBag(engine::GameObject& item) {
  // Off and on again, so the item starts afresh under its new parent.
  item.SetActive(false);
  item.SetActive(true);
  engine::Transform& itemTransform = item.transform();
  const glm::vec3 fromPosition = itemTransform.position();
  const glm::quat fromRotation = itemTransform.rotation();
  engine::Transform& anchor =
      parentTransformForGarbageItems ? parentTransformForGarbageItems->transform() : transform();
  itemTransform.SetParent(&anchor);
  itemTransform.SetLocalPosition({0.0f, static_cast<float>(_itemCounter) * kItemHeight, 0.0f});
  itemTransform.SetLocalRotation(engine::Euler(kCarriedEuler));
  // A box is in place already; only its visual flies in from where it was.
  if (RecycleItem* box = item.GetComponent<RecycleItem>()) {
    box->ThrowToPlayer(fromPosition, fromRotation);
  }
  if (auto* trigger = item.GetComponent<engine::SphereCollider>()) trigger->SetEnabled(false);
  SetCarrying(true);
  ++_itemCounter;
  PlaySound(AudioManager::kStackPickup);
  CheckMaxCapacity();
  world().haptics().LightImpact();
}

void PlayerBag::CheckMaxCapacity() {
  if (engine::GameObject* marker = maxCapacityObject.get()) {
    marker->SetActive(_itemCounter > _maxCapacity);
  }
}

void PlayerBag::RepositionItem() {
  for (std::size_t i = 0; i < recycleItem.size(); ++i) {
    if (RecycleItem* box = recycleItem[i].get()) {
      box->transform().SetLocalPosition({0.0f, static_cast<float>(i) * kItemHeight, 0.0f});
    }
  }
  CheckMaxCapacity();
}

void PlayerBag::ThrowEverythingOut() {
  engine::Scene& scene = world().scene();
  for (const engine::Ref<GarbageItem>& piece : garbageItems) {
    if (piece) scene.Destroy(piece->gameObject());
  }
  garbageItems.clear();
  _garbageItemsCounter = 0;
  for (const engine::Ref<RecycleItem>& box : recycleItem) {
    if (box) scene.Destroy(box->gameObject());
  }
  recycleItem.clear();
  SetCarrying(false);
  _isGarbage = false;
  _isResource = false;
  _itemCounter = 0;
  CheckMaxCapacity();
}

RecycleItem* PlayerBag::GetRecycleItem(int id, bool onlyFinishProduct) const {
  for (const engine::Ref<RecycleItem>& ref : recycleItem) {
    RecycleItem* box = ref.get();
    if (box && (onlyFinishProduct ? box->ID >= kFirstFinishProductId : box->ID == id)) return box;
  }
  return nullptr;
}

bool PlayerBag::HandOverDue(float deltaTime) {
  if (_tempTimerGetItem <= 0.0f) {
    _tempTimerGetItem = _giveAwayTimer;
    return true;
  }
  _tempTimerGetItem -= deltaTime;
  return false;
}

void PlayerBag::PickUpGarbage(GarbageItem& garbage) {
  AddItemInBag(garbage.gameObject());
  garbageItems.emplace_back(&garbage);
  _garbageItemsCounter = static_cast<int>(garbageItems.size());
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(points->MainRecyclePoint);
  }
  _isGarbage = true;
}

void PlayerBag::StartGarbageHandOver(RecycleMachine& machine) {
  _receptionPoint = machine.ReceptionPoint;
  StartRoutine(GiveAwayItem(&machine));
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(First(points->RecycleMachinePoint));
  }
  // Re-entering the machine starts no second routine until new garbage is picked up.
  _isGarbage = false;
}

engine::Routine PlayerBag::GiveAwayItem(engine::Ref<RecycleMachine> recycleMachine) {
  while (!garbageItems.empty()) {
    co_await engine::Wait(kGarbageHandOverSeconds);
    // A trash can may have emptied the stack meanwhile.
    if (garbageItems.empty()) co_return;
    HandOverTopGarbage(recycleMachine.get());
  }
}

void PlayerBag::HandOverTopGarbage(RecycleMachine* machine) {
  const engine::Ref<GarbageItem> piece = std::move(garbageItems.back());
  garbageItems.pop_back();
  if (GarbageItem* garbage = piece.get()) {
    if (machine) machine->AddItemInMachine(static_cast<int>(garbage->GetGarbageType()));
    world().scene().Destroy(garbage->gameObject());
  }
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(First(points->RecycleMachinePoint));
  }
  if (GarbageManager* supply = ComponentsManager::GarbageManager()) supply->CheckGarbageAvailable();
  SetCarrying(false);
  PlaySound(AudioManager::kStackHandOver);
  if (garbageItems.empty()) _receptionPoint = nullptr;
  _garbageItemsCounter = static_cast<int>(garbageItems.size());
  // The stack restarts at the bottom height: a piece picked up now sits at the bottom.
  _itemCounter = 0;
  CheckMaxCapacity();
}

void PlayerBag::StartCraftingHandOver(MachineCrafting& machine) {
  if (!_isResource || !GetRecycleItem(machine.NecessaryResource, false)) return;
  _machineCrafting = &machine;
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(First(points->MachineFinishedPoint));
  }
  _isGetItemActive = true;
  _id = machine.NecessaryResource;
}

void PlayerBag::StartLoadingStackHandOver(VehicleWarehouse& loadingStack) {
  if (!_isResource) return;
  _vehicleWarehouse = &loadingStack;
  _isGetItemToVehicleWarehouseActive = true;
}

void PlayerBag::StartVehicleHandOver(engine::GameObject& loadingVolume) {
  VehicleTask* vehicle = loadingVolume.GetComponentInParent<VehicleTask>();
  if (!vehicle) {
    world().log().Warning("\"" + loadingVolume.path() + "\" is tagged " + kVehicleTaskTag +
                          " but neither it nor a parent has a VehicleTask; nothing is loaded");
    return;
  }
  _vehicleTask = vehicle;
  _id = vehicle->ProductID;
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(points->GarbagePoint);
  }
  // Whatever is carried: a stack without that product stops at its first step.
  _isTaskWork = true;
}

void PlayerBag::GiveAwayItemCraftingFunc(int /*id*/) {
  MachineCrafting* machine = _machineCrafting.get();
  RecycleItem* box = machine ? GetRecycleItem(machine->NecessaryResource, false) : nullptr;
  if (!box) {
    _isGetItemActive = false;
    return;
  }
  engine::Transform& item = box->transform();
  const glm::vec3 fromPosition = item.position();
  const glm::quat fromRotation = item.rotation();
  machine->AddItemInMachine(item);
  ReleaseBox(*box, fromPosition, fromRotation, false);
  if (recycleItem.empty()) {
    _isResource = false;
    SetCarrying(false);
  }
  PlaySound(AudioManager::kStackHandOver);
}

void PlayerBag::GiveAwayItemToVehicleWarehouse() {
  RecycleItem* box = GetRecycleItem(0, true);
  if (recycleItem.empty()) {
    // Only here, a step after the last product left, does carrying stop.
    _isResource = false;
    SetCarrying(false);
    _isGetItemToVehicleWarehouseActive = false;
    return;
  }
  VehicleWarehouse* loadingStack = _vehicleWarehouse.get();
  if (!box || !loadingStack) {
    _isGetItemToVehicleWarehouseActive = false;
    return;
  }
  engine::Transform& item = box->transform();
  const glm::vec3 fromPosition = item.position();
  const glm::quat fromRotation = item.rotation();
  loadingStack->AddItem(box->ID, item, true);
  ReleaseBox(*box, fromPosition, fromRotation, false);
  PlaySound(AudioManager::kStackHandOver);
}

void PlayerBag::GiveAwayItemTask(int id) {
  VehicleTask* vehicle = _vehicleTask.get();
  RecycleItem* box = vehicle ? GetRecycleItem(id, false) : nullptr;
  if (!box) {
    _isTaskWork = false;
    SetCarrying(!recycleItem.empty());
    return;
  }
  if (vehicle->AddItem() < 0) {
    // The order is full: the box stays, and the sound tells the player the vehicle is done.
    _isTaskWork = false;
    SetCarrying(!recycleItem.empty());
    PlaySound(AudioManager::kStackHandOver);
    return;
  }
  engine::Transform& item = box->transform();
  const glm::vec3 fromPosition = item.position();
  const glm::quat fromRotation = item.rotation();
  item.SetParent(&vehicle->GetLoadPoint());
  item.SetLocalPosition({0.0f, 0.0f, 0.0f});
  item.SetLocalRotation(engine::Euler(kCarriedEuler));
  // The order counts the box as one piece: it flies to the load point and is gone.
  ReleaseBox(*box, fromPosition, fromRotation, true);
  _isResource = !recycleItem.empty();
  PlaySound(AudioManager::kStackHandOver);
}

void PlayerBag::ReleaseBox(RecycleItem& box, glm::vec3 fromPosition, glm::quat fromRotation,
                           bool destroyOnEnd) {
  std::erase_if(recycleItem, [&box](const engine::Ref<RecycleItem>& ref) { return ref == &box; });
  --_itemCounter;
  RepositionItem();
  box.ThrowToPlatform(fromPosition, fromRotation, destroyOnEnd);
}

void PlayerBag::PullTopGarbage() {
  const engine::GameObject* reception = _receptionPoint.get();
  if (!reception || _garbageItemsCounter <= 0 || garbageItems.empty()) return;
  GarbageItem* top = garbageItems.back().get();
  if (!top) return;
  engine::Transform& piece = top->transform();
  const glm::vec3 position = piece.position();
  piece.SetPosition(position + (reception->transform().position() - position) * kPullPerFrame);
}

void PlayerBag::PointCompassAt(engine::Ref<engine::GameObject> target) {
  if (CompassController* compass = compassController.get()) compass->SetTarget(std::move(target));
}

void PlayerBag::PlaySound(int clipID) {
  if (AudioManager* audio = ComponentsManager::AudioManager()) audio->AudioPlayerPlay(clipID);
}

void PlayerBag::SetCarrying(bool carrying) {
  if (CharacterAnimator* animator = _characterAnimator.get()) {
    animator->PlayerCarryingStatus(carrying);
  }
}

}  // namespace game
