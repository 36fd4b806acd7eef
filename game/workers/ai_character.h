#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/game_object.h"
#include "game/player/carrier_contract.h"

namespace engine {
class NavMeshAgent;
class TypeRegistry;
}  // namespace engine

namespace game {

class CharacterAnimator;
class WarehousePlace;

/// A hired worker: it walks the production chain on its own, steered by what its carried stack
/// meets. Each reaction sets the next destination after a wait; no wait is ever cancelled, so of
/// two pending waits the one that ends last decides where the worker goes.
///
/// The role `ID` picks the chain: 0 carries garbage to the recycle machine; 1 takes material
/// boxes to the first area's machines; 4 to the second area's (machines 5 to 8); 2 takes the
/// first area's products to the loading stack, 3 the second area's. Any other role stands still.
class AICharacter : public CarrierWorker {
 public:
  static constexpr int kGarbageRole = 0;
  static constexpr int kMaterialRole = 1;
  static constexpr int kProductRole = 2;
  static constexpr int kSecondAreaProductRole = 3;
  static constexpr int kSecondAreaMaterialRole = 4;
  /// Machines of the first area; the second area's are numbered from here.
  static constexpr int kFirstAreaMachines = 5;
  /// Seconds between a reaction and the move it decides.
  static constexpr float kMoveDelaySeconds = 2.0f;
  /// Seconds between two looks for garbage while there is none.
  static constexpr float kLookAgainSeconds = 1.0f;
  /// The animation flag that follows whether the worker walks.
  static constexpr const char* kRunParameter = "run";

  static void Register(engine::TypeRegistry& registry);

  /// Takes its agent and animator and sets off: the worker has just been hired, or was hired
  /// before this launch.
  void Start() override;
  /// Runs the animation while the agent moves.
  void Update() override;

  void AITriggered(engine::GameObject& other, int itemInBagCount) override;
  void SetBusyStatus(bool status) override { _isBusy = status; }
  bool IsCurrentSource(const BoxSource& place) const override;
  engine::GameObject* FindGarbageTarget() override;
  /// 3.2 while carrying, else the animator's normal speed (CharacterAnimator decides).
  void SetSpeed(float speed) override;

  /// The `_stepCycle` after `stepCycle` for `role`, with `machinesLevel` machines bought (the
  /// last one's index + 1) and `recycleLevel` sorting modules beyond the first: past what is
  /// bought, back to the start of the role's cycle (0; 5 for the second area's products).
  static int NextStep(int role, int stepCycle, int machinesLevel, int recycleLevel);

  /// The role, 0 to 4.
  int ID = 0;
  /// Source places, indexed by `_stepCycle`.
  std::vector<engine::Ref<WarehousePlace>> _warehousePlaces;
  /// Destinations of material boxes, indexed by `_stepCycle`.
  std::vector<engine::Ref<engine::GameObject>> machines;
  /// The loading stack: where products go.
  engine::Ref<engine::GameObject> vehicleWarehouse;
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<CharacterAnimator> _characterAnimator;
  /// The garbage piece the garbage worker walks to, if any.
  engine::Ref<engine::GameObject> _targetObject;
  /// Index of the current source place, and for material workers of the current machine.
  int _stepCycle = 0;
  /// The garbage worker carries garbage to the recycle machine.
  bool _isBusy = false;

 private:
  void ReactAsGarbageWorker(engine::GameObject& other);
  void ReactAsMaterialWorker(engine::GameObject& other, int itemInBagCount, int machineOffset);
  void ReactAsProductWorker(engine::GameObject& other, int itemInBagCount);
  /// One step on to the next source place, wrapped by the role's rule; there after a wait.
  void Advance();
  /// The current source place's object, or null (logged once) when the array has none there.
  engine::GameObject* CurrentPlace();
  engine::GameObject* CurrentMachine();
  engine::GameObject* At(const char* array, std::size_t size, engine::GameObject* entry);
  void SetDestination(engine::GameObject* target);

  /// After the move delay, to `target`.
  engine::Routine AITargetDelay(engine::Ref<engine::GameObject> target);
  /// After the move delay, to `target` (the recycle point) while still carrying garbage; once the
  /// garbage has been handed over meanwhile, or without a target, it looks for garbage instead.
  engine::Routine AITargetGarbageDelay(engine::Ref<engine::GameObject> target);
  /// Looks for garbage now, then every second until there is some.
  engine::Routine FindTargetDelay();

  bool warnedMissing_ = false;
};

}  // namespace game
