#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/player/carrier_contract.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

class CharacterAnimator;
class CompassController;
class TutorialManager;

/// The stack a carrier (the player or a worker) holds above itself: garbage pieces or boxes, never
/// both. It sees what it meets through carrier_contract.h. It takes garbage the carrier walks into
/// and boxes that warehouse places hand it, empties itself at the trash can, hands garbage to the
/// recycle machine and boxes to crafting machines, the loading stack and vehicles. No hand-over
/// stops when the carrier walks off: each ends when it finds nothing more to give, or when the
/// vehicle refuses.
class PlayerBag : public engine::Component {
 public:
  /// Height of one item in the stack, units.
  static constexpr float kItemHeight = 0.26f;
  /// Seconds between two garbage pieces handed to the recycle machine.
  static constexpr float kGarbageHandOverSeconds = 0.1f;
  /// Share of the way to the reception point the top piece moves each frame of a hand-over.
  static constexpr float kPullPerFrame = 0.05f;
  static constexpr const char* kTrashCanTag = "trashcan";
  /// A worker's capacity setting: its stack holds 6 items.
  static constexpr int kWorkerCapacity = 5;

  static void Register(engine::TypeRegistry& registry);

  /// Seconds between two box hand-overs for capacity setting `maxCapacity`: 0.25 at 2, 0.1 at 22
  /// and above. Bigger stacks hand over faster so a full stack empties in a similar time.
  static float HandOverInterval(int maxCapacity);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Whether this is the player's stack rather than a worker's; decided once, at start.
  bool IsPlayer() const { return isPlayer_; }
  /// The capacity setting: the stack holds one item more than this.
  int MaxCapacity() const { return _maxCapacity; }
  /// Items counted for the capacity test and the height of the next item.
  int ItemCounter() const { return _itemCounter; }

  /// `value` is the capacity upgrade level, 0 to 20: the stack holds `value` + 3 items.
  void UpdateCapacity(int value);

  /// Takes one box from a warehouse place, which has checked the capacity itself. A stack
  /// holding garbage refuses it.
  void AddRecycleItem(CarriedBox& box);
  /// Puts `item` on top of the stack, turns its trigger off, and counts it.
  void AddItemInBag(engine::GameObject& item);
  /// Shows the player's full-stack marker exactly while the stack is over its capacity setting.
  void CheckMaxCapacity();
  /// Slides the boxes down to close the gap a removed one left.
  void RepositionItem();
  /// Destroys everything carried (the trash can).
  void ThrowEverythingOut();
  /// The lowest carried box with `id`, or, when `onlyFinishProduct`, the lowest product box;
  /// null if none matches.
  CarriedBox* GetRecycleItem(int id, bool onlyFinishProduct) const;

  /// The countdown that the box hand-overs share; each active kind calls it once a frame with
  /// the frame time. True when that kind steps now: it then restarts the countdown at
  /// `_giveAwayTimer` instead of counting down.
  bool HandOverDue(float deltaTime);

  /// The stack anchor: every carried item is parented to it.
  engine::Ref<engine::GameObject> parentTransformForGarbageItems;
  /// Carried garbage, index 0 at the bottom.
  std::vector<engine::Ref<CarriedGarbage>> garbageItems;
  /// Carried boxes, index 0 at the bottom.
  std::vector<engine::Ref<CarriedBox>> recycleItem;
  engine::Ref<CompassController> compassController;
  /// Shown above the player while the stack is full.
  engine::Ref<engine::GameObject> maxCapacityObject;
  /// Capacity setting, 2 to 22 for the player.
  int _maxCapacity = 2;
  /// Seconds between two box hand-overs, 0.1 to 0.25.
  float _giveAwayTimer = 0.25f;
  /// The recycle machine's intake while garbage is handed over, else null.
  engine::Ref<engine::GameObject> _receptionPoint;
  engine::Ref<CharacterAnimator> _characterAnimator;
  /// Garbage has been picked up and its hand-over has not started.
  bool _isGarbage = false;
  /// Boxes are carried.
  bool _isResource = false;
  /// Items counted since the stack was last emptied; a garbage hand-over restarts it at 0.
  int _itemCounter = 0;
  /// Loading a vehicle.
  bool _isTaskWork = false;
  /// The tutorial, while a first game runs it; none once it is over.
  engine::Ref<TutorialManager> _tutorialWrapper;
  int _garbageItemsCounter = 0;
  /// The box id the active crafting or vehicle hand-over wants.
  int _id = 0;
  /// The crafting machine being fed.
  engine::Ref<CraftingReceiver> _machineCrafting;
  /// The loading stack being fed.
  engine::Ref<LoadingStackReceiver> _vehicleWarehouse;
  /// The vehicle being loaded.
  engine::Ref<VehicleReceiver> _vehicleTask;
  /// Feeding a crafting machine.
  bool _isGetItemActive = false;
  /// Feeding a loading stack.
  bool _isGetItemToVehicleWarehouseActive = false;
  /// Seconds until the next box hand-over step; 0 at creation, so the first one is immediate.
  float _tempTimerGetItem = 0.0f;
  /// The carrier's worker, when it is a worker's stack.
  engine::Ref<CarrierWorker> _aiCharacter;

 private:
  void PickUpGarbage(CarriedGarbage& garbage);
  void StartGarbageHandOver(IMachine& machine);
  void StartCraftingHandOver(CraftingReceiver& machine);
  void StartLoadingStackHandOver(LoadingStackReceiver& loadingStack);
  void StartVehicleHandOver(engine::GameObject& loadingVolume);
  /// One box to the crafting machine: the lowest of the machine's current `NecessaryResource`;
  /// `id`, the wish when feeding began, is not consulted. Stops feeding when none is carried.
  void GiveAwayItemCraftingFunc(int id);
  /// The lowest product box to the loading stack; stops when no product is carried.
  void GiveAwayItemToVehicleWarehouse();
  /// The lowest box `id` onto the vehicle; stops when none is carried or the order is full.
  void GiveAwayItemTask(int id);
  /// Takes `box`, already placed by its receiver, out of the stack, restacks, and flies its
  /// visual in from the carried world pose `fromPosition`, `fromRotation`.
  void ReleaseBox(CarriedBox& box, glm::vec3 fromPosition, glm::quat fromRotation,
                  bool destroyOnEnd);
  engine::Routine GiveAwayItem(engine::Ref<IMachine> recycleMachine);
  void HandOverTopGarbage(IMachine* machine);
  void PullTopGarbage();
  void PointCompassAt(engine::Ref<engine::GameObject> target);
  void PlaySound(int clipID);
  void SetCarrying(bool carrying);
  /// Tells the tutorial, while there is one, that the action completing `step` happened.
  void ReportStep(int step);
  /// Reports entering `other` to the carrier's worker, if it is a worker's stack.
  void TellWorker(engine::GameObject& other, int itemInBagCount);
  /// Boxes, material and product, in the stack.
  int CarriedBoxCount() const;
  /// One light-impact pulse; the player's stack only.
  void Pulse();

  bool isPlayer_ = true;
};

}  // namespace game
