/*
 * Runs a carrier's stack, from picking items up to handing them over. Garbage comes in by touch,
 * boxes through AddRecycleItem. For a hand-over, OnTriggerEnter only raises a flag or starts a
 * routine: garbage then leaves through the routine, one piece per wait, while Update hands boxes
 * to a crafting machine, loading stack or vehicle, one per countdown. Garbage and boxes sit in
 * separate lists but share _itemCounter, which sets the height of the next item and is held
 * against the capacity. While _isGarbage is set boxes are refused, and while _isResource is set
 * garbage is.
 */
#include "game/player/player_bag.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/rotation.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/resource_list.h"
#include "game/player/audio_manager.h"
#include "game/player/character_animator.h"
#include "game/player/compass_controller.h"
#include "game/player/compass_manager.h"
#include "game/progression/tutorial_manager.h"

namespace game {

namespace {

// The hand-over interval runs from its slowest at capacity setting 2 to its fastest at 22.
constexpr int kFastestCapacity = 22;
constexpr float kCapacitySpan = 20.0f;
constexpr float kSlowdownSeconds = 0.15f;
constexpr float kFastestSeconds = 0.1f;
// The tutorial's steps that the stack's actions complete.
constexpr int kFirstGarbageStep = 1;
constexpr int kGarbageHandedStep = 2;
constexpr int kMaterialTakenStep = 3;
constexpr int kMachineFedStep = 4;
constexpr int kProductTakenStep = 5;
constexpr int kVehicleEnteredStep = 6;
constexpr int kLoadingStackFedStep = 7;
constexpr int kLastStep = 13;
constexpr int kFinishStep = 14;
// Every carried item faces sideways on the stack, degrees.
constexpr glm::vec3 kCarriedEuler{0.0f, 90.0f, 0.0f};

using Point = engine::Ref<engine::GameObject>;

// An empty list gives a null target, which leaves the compass arrow in its last pose.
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

// Capacity 2 gives (22 - 2) / 20 = 1, so 0.15 + 0.1 = 0.25 seconds; 12 gives 0.175 and 22 gives
// 0.1. Above 22 the slowness would turn negative, so it is held at 0 and the interval stays 0.1.
float PlayerBag::HandOverInterval(int maxCapacity) {
  const float slowness =
      std::max(0.0f, static_cast<float>(engine::SaturatingSub(kFastestCapacity, maxCapacity)) /
                         kCapacitySpan);
  return slowness * kSlowdownSeconds + kFastestSeconds;
}

void PlayerBag::Start() {
  _tutorialWrapper = world().scene().FindObjectOfType<TutorialManager>();
  _characterAnimator = GetComponent<CharacterAnimator>();
  _aiCharacter = GetComponent<CarrierWorker>();
  // Decided once here; the marker, the haptics and the tutorial's garbage pickups go by it. The
  // worker's capacity must be set before the interval at the end is worked out from it.
  isPlayer_ = !_aiCharacter;
  if (!isPlayer_) _maxCapacity = kWorkerCapacity;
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
  // The flag is tested first, so the countdown stands still while no box hand-over is active.
  if (_isGetItemActive && HandOverDue(deltaTime)) GiveAwayItemCraftingFunc(_id);
  if (_isGetItemToVehicleWarehouseActive && HandOverDue(deltaTime)) {
    GiveAwayItemToVehicleWarehouse();
  }
  if (_isTaskWork && HandOverDue(deltaTime)) GiveAwayItemTask(_id);
}

// The checks are not exclusive: one volume may be several things and gets each matching treatment,
// in this order. A crafting machine or loading stack is reported to the worker even when no
// hand-over started.
void PlayerBag::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag(kTrashCanTag)) ThrowEverythingOut();
  // The limit is tested before the piece is added, so a capacity of 2 lets pieces in at counts 0,
  // 1 and 2 and refuses the fourth.
  if (CarriedGarbage* garbage = object.GetComponent<CarriedGarbage>(); garbage && !_isResource) {
    // A full stack ignores the piece and whatever else this volume is.
    if (_itemCounter > _maxCapacity) return;
    PickUpGarbage(*garbage);
  }
  if (IMachine* machine = object.GetComponent<IMachine>(); machine && _isGarbage) {
    StartGarbageHandOver(*machine);
  }
  if (CraftingReceiver* crafting = object.GetComponent<CraftingReceiver>()) {
    StartCraftingHandOver(*crafting);
    TellWorker(object, CarriedBoxCount());
  }
  if (LoadingStackReceiver* loadingStack = object.GetComponent<LoadingStackReceiver>()) {
    StartLoadingStackHandOver(*loadingStack);
    TellWorker(object, CarriedBoxCount());
  }
  if (const BoxSource* place = object.GetComponent<BoxSource>()) {
    TellWorker(object, place->ItemInWarehouse());
  }
  if (object.CompareTag(VehicleReceiver::kLoadingTag)) StartVehicleHandOver(object);
}

void PlayerBag::UpdateCapacity(int value) {
  // The console may pass any int; near the limits the setting holds there instead of wrapping.
  _maxCapacity = engine::SaturatingAdd(value, 2);
  // Level 0 gives capacity 2 and 0.25 seconds per box, level 20 gives 22 and 0.1. A countdown
  // already running finishes at its old length.
  _giveAwayTimer = HandOverInterval(_maxCapacity);
}

// While garbage is held the box is left untouched where it is. Capacity is not tested here, so a
// caller that wants the limit kept must test it first.
void PlayerBag::AddRecycleItem(CarriedBox& box) {
  if (_isGarbage) {
    CheckMaxCapacity();
    return;
  }
  // Stacks the box by _itemCounter, not by the list, so the list can be extended afterwards.
  AddItemInBag(box.gameObject());
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(
        First(IsMaterialId(box.ID) ? points->MachineReceivingPoint : points->VehiclePoint));
  }
  ReportStep(IsProductId(box.ID) ? kProductTakenStep : kMaterialTakenStep);
  recycleItem.emplace_back(&box);
  _isResource = true;
  Pulse();
  CheckMaxCapacity();
}

void PlayerBag::AddItemInBag(engine::GameObject& item) {
  // Off and on again, so the item starts afresh under its new parent.
  item.SetActive(false);
  item.SetActive(true);
  engine::Transform& itemTransform = item.transform();
  // The world pose must be read before the moves below, because the box's throw starts from where
  // it was last seen.
  const glm::vec3 fromPosition = itemTransform.position();
  const glm::quat fromRotation = itemTransform.rotation();
  engine::Transform& anchor =
      parentTransformForGarbageItems ? parentTransformForGarbageItems->transform() : transform();
  itemTransform.SetParent(&anchor);
  // The counter is raised only further down, so the first item lies at height 0 and the third at 2
  // * kItemHeight.
  itemTransform.SetLocalPosition({0.0f, static_cast<float>(_itemCounter) * kItemHeight, 0.0f});
  itemTransform.SetLocalRotation(engine::Euler(kCarriedEuler));
  // A box is in place already; only its visual flies in from where it was.
  if (CarriedBox* box = item.GetComponent<CarriedBox>()) {
    box->ThrowToPlayer(fromPosition, fromRotation);
  }
  // With its sphere collider off, a carried item is not touched again through it.
  if (auto* trigger = item.GetComponent<engine::SphereCollider>()) trigger->SetEnabled(false);
  SetCarrying(true);
  ++_itemCounter;
  PlaySound(AudioManager::kStackPickup);
  CheckMaxCapacity();
  Pulse();
}

void PlayerBag::CheckMaxCapacity() {
  if (!isPlayer_) return;
  if (engine::GameObject* marker = maxCapacityObject.get()) {
    // Same test as the garbage pickup, so the marker shows exactly when another piece would be
    // refused: with capacity 2, from the third item on.
    marker->SetActive(_itemCounter > _maxCapacity);
  }
}

// Closes the gap a box left, with the list order as the order from bottom to top. If the middle
// one of three leaves, the last gets index 1 and drops to 1 * kItemHeight. A box that no longer
// exists still keeps its slot.
void PlayerBag::RepositionItem() {
  for (std::size_t i = 0; i < recycleItem.size(); ++i) {
    if (CarriedBox* box = recycleItem[i].get()) {
      box->transform().SetLocalPosition({0.0f, static_cast<float>(i) * kItemHeight, 0.0f});
    }
  }
  CheckMaxCapacity();
}

// Box hand-overs under way need no stopping here: each finds no box at its next step and clears
// its own flag. The garbage routine checks for an empty list after its wait.
void PlayerBag::ThrowEverythingOut() {
  engine::Scene& scene = world().scene();
  for (const engine::Ref<CarriedGarbage>& piece : garbageItems) {
    if (piece) scene.Destroy(piece->gameObject());
  }
  garbageItems.clear();
  _garbageItemsCounter = 0;
  for (const engine::Ref<CarriedBox>& box : recycleItem) {
    if (box) scene.Destroy(box->gameObject());
  }
  recycleItem.clear();
  SetCarrying(false);
  _isGarbage = false;
  _isResource = false;
  _itemCounter = 0;
  CheckMaxCapacity();
}

// Searches from the bottom, so the box carried longest goes first. With onlyFinishProduct the id
// is ignored and any product matches. The box stays in the stack; ReleaseBox takes it out.
CarriedBox* PlayerBag::GetRecycleItem(int id, bool onlyFinishProduct) const {
  for (const engine::Ref<CarriedBox>& ref : recycleItem) {
    CarriedBox* box = ref.get();
    if (box && (onlyFinishProduct ? IsProductId(box->ID) : box->ID == id)) return box;
  }
  return nullptr;
}

// Tests before it subtracts. With a 0.25 interval and frames of 0.1 the timer goes 0.15, 0.05,
// -0.05, and the fourth call is due. The overshoot is dropped, as the timer restarts from the full
// interval.
bool PlayerBag::HandOverDue(float deltaTime) {
  if (_tempTimerGetItem <= 0.0f) {
    _tempTimerGetItem = _giveAwayTimer;
    return true;
  }
  _tempTimerGetItem -= deltaTime;
  return false;
}

void PlayerBag::PickUpGarbage(CarriedGarbage& garbage) {
  AddItemInBag(garbage.gameObject());
  garbageItems.emplace_back(&garbage);
  _garbageItemsCounter = static_cast<int>(garbageItems.size());
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(points->MainRecyclePoint);
  }
  _isGarbage = true;
  // The count passed covers boxes only, not garbage pieces.
  TellWorker(garbage.gameObject(), CarriedBoxCount());
  if (CarrierWorker* worker = _aiCharacter.get()) worker->SetBusyStatus(true);
  // Only the player's own pickups lead the tutorial: the first starts it, one after the worker
  // is hired ends it.
  const TutorialManager* tutorial = _tutorialWrapper.get();
  if (!isPlayer_ || !tutorial) return;
  if (tutorial->GetStepID() == 0) ReportStep(kFirstGarbageStep);
  if (tutorial->GetStepID() == kLastStep) ReportStep(kFinishStep);
}

void PlayerBag::StartGarbageHandOver(IMachine& machine) {
  TellWorker(machine.gameObject(), CarriedBoxCount());
  if (CarrierWorker* worker = _aiCharacter.get()) worker->SetBusyStatus(false);
  // From here on PullTopGarbage draws the top piece toward this point each frame, while the
  // routine decides when it goes.
  _receptionPoint = machine.ReceptionPoint;
  StartRoutine(GiveAwayItem(&machine));
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(First(points->RecycleMachinePoint));
  }
  // Re-entering the machine starts no second routine until new garbage is picked up.
  _isGarbage = false;
  ReportStep(kGarbageHandedStep);
}

// The machine is taken by value because the routine outlives the call that started it. The loop
// tests the live list, so garbage picked up during a wait is handed over too. The pace is fixed
// and does not follow the capacity.
engine::Routine PlayerBag::GiveAwayItem(engine::Ref<IMachine> recycleMachine) {
  while (!garbageItems.empty()) {
    co_await engine::Wait(kGarbageHandOverSeconds);
    // A trash can may have emptied the stack meanwhile.
    if (garbageItems.empty()) co_return;
    HandOverTopGarbage(recycleMachine.get());
  }
}

// The list must not be empty. A null machine is allowed: the piece is then destroyed without being
// counted anywhere.
void PlayerBag::HandOverTopGarbage(IMachine* machine) {
  const engine::Ref<CarriedGarbage> piece = std::move(garbageItems.back());
  garbageItems.pop_back();
  if (CarriedGarbage* garbage = piece.get()) {
    // The type has to be read before the piece is destroyed.
    if (machine) machine->AddItemInMachine(static_cast<int>(garbage->GetGarbageType()));
    world().scene().Destroy(garbage->gameObject());
  }
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(First(points->RecycleMachinePoint));
  }
  if (GarbageSupply* supply = ComponentsManager::GarbageManager<GarbageSupply>()) {
    supply->CheckGarbageAvailable();
  }
  SetCarrying(false);
  PlaySound(AudioManager::kStackHandOver);
  // Without this, garbage picked up later would be pulled toward the machine from wherever the
  // carrier stands.
  if (garbageItems.empty()) _receptionPoint = nullptr;
  _garbageItemsCounter = static_cast<int>(garbageItems.size());
  // The stack restarts at the bottom height: a piece picked up now sits at the bottom.
  _itemCounter = 0;
  CheckMaxCapacity();
}

void PlayerBag::StartCraftingHandOver(CraftingReceiver& machine) {
  // With no matching box nothing changes: the compass and any hand-over already running stay as
  // they are.
  if (!_isResource || !GetRecycleItem(machine.NecessaryResource, false)) return;
  _machineCrafting = &machine;
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(First(points->MachineFinishedPoint));
  }
  _isGetItemActive = true;
  _id = machine.NecessaryResource;
  ReportStep(kMachineFedStep);
}

void PlayerBag::StartLoadingStackHandOver(LoadingStackReceiver& loadingStack) {
  // Any box will do here, even a material one; the first step then finds no product and ends the
  // hand-over.
  if (!_isResource) return;
  _vehicleWarehouse = &loadingStack;
  _isGetItemToVehicleWarehouseActive = true;
}

void PlayerBag::StartVehicleHandOver(engine::GameObject& loadingVolume) {
  VehicleReceiver* vehicle = loadingVolume.GetComponentInParent<VehicleReceiver>();
  if (!vehicle) {
    world().log().Warning("\"" + loadingVolume.path() + "\" is tagged " +
                          VehicleReceiver::kLoadingTag +
                          " but neither it nor a parent has a vehicle; nothing is loaded");
    return;
  }
  _vehicleTask = vehicle;
  // Update passes this id to each loading step, which picks only boxes of the ordered product.
  _id = vehicle->ProductID;
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    PointCompassAt(points->GarbagePoint);
  }
  // Whatever is carried: a stack without that product stops at its first step.
  _isTaskWork = true;
  ReportStep(kVehicleEnteredStep);
}

// Hands over one matching box per call and stops once none is left or the machine is gone. The
// wanted id is read from the machine each time, so the argument is not needed.
void PlayerBag::GiveAwayItemCraftingFunc(int /*id*/) {
  CraftingReceiver* machine = _machineCrafting.get();
  CarriedBox* box = machine ? GetRecycleItem(machine->NecessaryResource, false) : nullptr;
  if (!box) {
    _isGetItemActive = false;
    return;
  }
  engine::Transform& item = box->transform();
  // Read before AddItemInMachine, which reparents and places the box; afterwards the old pose is
  // lost.
  const glm::vec3 fromPosition = item.position();
  const glm::quat fromRotation = item.rotation();
  machine->AddItemInMachine(item);
  ReleaseBox(*box, fromPosition, fromRotation, false);
  if (recycleItem.empty()) {
    // Lets garbage be picked up again.
    _isResource = false;
    SetCarrying(false);
  }
  PlaySound(AudioManager::kStackHandOver);
}

// With two products, the first two steps hand them over and the third finds the stack empty and
// ends the carrying. If only material boxes remain, the hand-over stops but they stay carried.
void PlayerBag::GiveAwayItemToVehicleWarehouse() {
  CarriedBox* box = GetRecycleItem(0, true);
  if (recycleItem.empty()) {
    // Only here, a step after the last product left, does carrying stop.
    _isResource = false;
    SetCarrying(false);
    _isGetItemToVehicleWarehouseActive = false;
    return;
  }
  LoadingStackReceiver* loadingStack = _vehicleWarehouse.get();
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
  ReportStep(kLoadingStackFedStep);
}

void PlayerBag::GiveAwayItemTask(int id) {
  VehicleReceiver* vehicle = _vehicleTask.get();
  CarriedBox* box = vehicle ? GetRecycleItem(id, false) : nullptr;
  if (!box) {
    _isTaskWork = false;
    SetCarrying(!recycleItem.empty());
    return;
  }
  // The call itself counts a box, so it is made once per box and before the box is moved. For an
  // order of two, three matching boxes get 1, 0 and -1, and the third stays on the stack.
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
  // The carrying flag is left for the next step, which finds no matching box and sets it from what
  // remains.
  _isResource = !recycleItem.empty();
  PlaySound(AudioManager::kStackHandOver);
}

// Call it once the box is at its final place, with the world pose it had before. The box must
// leave the list before RepositionItem, which takes heights from list positions. When one of three
// boxes goes, the counter drops to 2, the others lie at 0 and 1, and the next item fits on top at
// 2.
void PlayerBag::ReleaseBox(CarriedBox& box, glm::vec3 fromPosition, glm::quat fromRotation,
                           bool destroyOnEnd) {
  std::erase_if(recycleItem, [&box](const engine::Ref<CarriedBox>& ref) { return ref == &box; });
  --_itemCounter;
  RepositionItem();
  box.ThrowToPlatform(fromPosition, fromRotation, destroyOnEnd);
}

void PlayerBag::PullTopGarbage() {
  const engine::GameObject* reception = _receptionPoint.get();
  // No reception point means no garbage is being handed over, so the stack rests.
  if (!reception || _garbageItemsCounter <= 0 || garbageItems.empty()) return;
  CarriedGarbage* top = garbageItems.back().get();
  if (!top) return;
  engine::Transform& piece = top->transform();
  const glm::vec3 position = piece.position();
  // Covers a fixed share of the distance left, so the steps shrink as the piece closes in. No
  // frame time is involved, so the pace follows the frame rate.
  piece.SetPosition(position + (reception->transform().position() - position) * kPullPerFrame);
}

void PlayerBag::PointCompassAt(engine::Ref<engine::GameObject> target) {
  if (CompassController* compass = compassController.get()) compass->SetTarget(std::move(target));
}

void PlayerBag::PlaySound(int clipID) {
  if (AudioManager* audio = ComponentsManager::AudioManager()) audio->AudioPlayerPlay(clipID);
}

// This also changes the walking speed: the animator hands out the speed for the new state,
// including an upgrade stored since the last call.
void PlayerBag::SetCarrying(bool carrying) {
  if (CharacterAnimator* animator = _characterAnimator.get()) {
    animator->PlayerCarryingStatus(carrying);
  }
}

void PlayerBag::ReportStep(int step) {
  if (TutorialManager* tutorial = _tutorialWrapper.get()) tutorial->NextStep(step, 0);
}

// Does nothing on the player's carrier, which has no worker, so callers need not check.
void PlayerBag::TellWorker(engine::GameObject& other, int itemInBagCount) {
  if (CarrierWorker* worker = _aiCharacter.get()) worker->AITriggered(other, itemInBagCount);
}

int PlayerBag::CarriedBoxCount() const { return static_cast<int>(recycleItem.size()); }

void PlayerBag::Pulse() {
  // Workers use this class too, and their pickups must not shake the player's device.
  if (isPlayer_) world().haptics().LightImpact();
}

}  // namespace game
