#include "game/workers/ai_character.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/machines_level.h"
#include "game/player/character_animator.h"
#include "game/player/compass_manager.h"
#include "game/production/machine_crafting.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/warehouse_place.h"

namespace game {

namespace {

int MachinesLevelNow() {
  const MachinesLevel* machines = ComponentsManager::MachinesManager<MachinesLevel>();
  return machines ? machines->GetLevel() : 0;
}

int RecycleLevelNow() {
  const RecycleManager* recycle = ComponentsManager::RecycleManager();
  return recycle ? recycle->GetLevel() : 0;
}

// A piece in a carried stack keeps its tag but has its trigger off: walking to where it was seen
// would leave the worker waiting for nothing.
bool IsLyingGarbage(const engine::GameObject& piece) {
  const auto* trigger = piece.GetComponent<engine::SphereCollider>();
  return trigger && trigger->enabled();
}

// The entry `step` of a scene array, or null where the array has none (a step below 0 from the
// scene included).
template <class T>
T* EntryAt(const std::vector<engine::Ref<T>>& entries, int step) {
  if (step < 0 || static_cast<std::size_t>(step) >= entries.size()) return nullptr;
  return entries[static_cast<std::size_t>(step)].get();
}

}  // namespace

void AICharacter::Register(engine::TypeRegistry& registry) {
  registry.Add<AICharacter>("AICharacter")
      .Field("ID", &AICharacter::ID)
      .Field("_warehousePlaces", &AICharacter::_warehousePlaces)
      .Field("machines", &AICharacter::machines)
      .Field("vehicleWarehouse", &AICharacter::vehicleWarehouse)
      .Field("_stepCycle", &AICharacter::_stepCycle);
}

void AICharacter::Start() {
  _agent = GetComponent<engine::NavMeshAgent>();
  _characterAnimator = GetComponent<CharacterAnimator>();
  if (!_agent) {
    world().log().Warning("worker \"" + gameObject().path() +
                          "\" has no NavMeshAgent; it stands still");
  }
  if (_stepCycle < 0) {
    world().log().Warning("worker \"" + gameObject().path() + "\" starts at step " +
                          std::to_string(_stepCycle) + ", below 0; it starts at 0");
    _stepCycle = 0;
  }
  switch (ID) {
    case kGarbageRole:
      if (const CompassManager* points = ComponentsManager::CompassManager()) {
        SetDestination(points->GarbagePoint.get());
      }
      break;
    case kSecondAreaProductRole:
      _stepCycle = kFirstAreaMachines;
      SetDestination(CurrentPlace());
      break;
    case kMaterialRole:
    case kProductRole:
    case kSecondAreaMaterialRole:
      SetDestination(CurrentPlace());
      break;
    default:
      world().log().Warning("worker \"" + gameObject().path() + "\" has role " +
                            std::to_string(ID) + ", not 0 to 4; it stands still");
      break;
  }
}

void AICharacter::Update() {
  const CharacterAnimator* animator = _characterAnimator.get();
  engine::Animator* controller = animator ? animator->_animator.get() : nullptr;
  const engine::NavMeshAgent* agent = _agent.get();
  if (!controller || !agent) return;
  const glm::vec3 velocity = agent->velocity();
  controller->SetBool(kRunParameter, glm::dot(velocity, velocity) > 0.0f);
}

void AICharacter::AITriggered(engine::GameObject& other, int itemInBagCount) {
  switch (ID) {
    case kGarbageRole:
      ReactAsGarbageWorker(other);
      break;
    case kMaterialRole:
      ReactAsMaterialWorker(other, itemInBagCount, 0);
      break;
    case kSecondAreaMaterialRole:
      ReactAsMaterialWorker(other, itemInBagCount, kFirstAreaMachines);
      break;
    case kProductRole:
    case kSecondAreaProductRole:
      ReactAsProductWorker(other, itemInBagCount);
      break;
    default:
      break;
  }
}

bool AICharacter::IsCurrentSource(const BoxSource& place) const {
  const WarehousePlace* current = EntryAt(_warehousePlaces, _stepCycle);
  return current && current == &place;
}

engine::GameObject* AICharacter::FindGarbageTarget() {
  _targetObject = nullptr;
  if (_isBusy) {
    if (const CompassManager* points = ComponentsManager::CompassManager()) {
      SetDestination(points->MainRecyclePoint.get());
    }
  } else {
    // The tag lookup runs only here, when a target is sought, never each frame.
    for (engine::GameObject* piece : world().scene().FindGameObjectsWithTag(CarriedGarbage::kTag)) {
      if (!IsLyingGarbage(*piece)) continue;
      _targetObject = piece;
      SetDestination(piece);
      break;
    }
  }
  return _targetObject.get();
}

void AICharacter::SetSpeed(float speed) {
  // The carrier may report a load before this worker's Start has taken its agent.
  if (!_agent) _agent = GetComponent<engine::NavMeshAgent>();
  if (engine::NavMeshAgent* agent = _agent.get()) agent->SetSpeed(speed);
}

void AICharacter::ReactAsGarbageWorker(engine::GameObject& other) {
  if (other.GetComponent<CarriedGarbage>()) {
    const CompassManager* points = ComponentsManager::CompassManager();
    StartRoutine(AITargetGarbageDelay(points ? points->MainRecyclePoint : nullptr));
  } else if (other.GetComponent<IMachine>()) {
    StartRoutine(FindTargetDelay());
  }
}

void AICharacter::ReactAsMaterialWorker(engine::GameObject& other, int itemInBagCount,
                                        int machineOffset) {
  if (const WarehousePlace* place = other.GetComponent<WarehousePlace>()) {
    if (itemInBagCount >= 1) {
      StartRoutine(AITargetDelay(CurrentMachine()));
      return;
    }
    // The first area's worker knows its place by material, the second area's by the place itself.
    const bool current = machineOffset == 0 ? place->id == _stepCycle : IsCurrentSource(*place);
    if (current) Advance();
  } else if (const MachineCrafting* machine = other.GetComponent<MachineCrafting>()) {
    if (machine->ID == _stepCycle + machineOffset) Advance();
  }
}

void AICharacter::ReactAsProductWorker(engine::GameObject& other, int itemInBagCount) {
  if (const WarehousePlace* place = other.GetComponent<WarehousePlace>()) {
    if (itemInBagCount >= 1) {
      StartRoutine(AITargetDelay(vehicleWarehouse));
    } else if (IsCurrentSource(*place)) {
      Advance();
    }
  } else if (other.GetComponent<LoadingStackReceiver>()) {
    Advance();
  }
}

void AICharacter::Advance() {
  // The limits are read at every step, so a cycle widens as machines and materials are bought.
  _stepCycle = NextStep(ID, _stepCycle, MachinesLevelNow(), RecycleLevelNow());
  StartRoutine(AITargetDelay(CurrentPlace()));
}

int AICharacter::NextStep(int role, int stepCycle, int machinesLevel, int recycleLevel) {
  using engine::SaturatingSub;
  const int step = engine::SaturatingAdd(stepCycle, 1);
  switch (role) {
    case kMaterialRole:
      // The highest material index whose machine is bought and whose material is open.
      return step > std::min(SaturatingSub(machinesLevel, 1), recycleLevel) ? 0 : step;
    case kSecondAreaMaterialRole:
      return step > SaturatingSub(machinesLevel, kFirstAreaMachines + 1) ? 0 : step;
    case kProductRole:
      return step >= machinesLevel || step >= kFirstAreaMachines ? 0 : step;
    case kSecondAreaProductRole:
      return step >= machinesLevel ? kFirstAreaMachines : step;
    default:
      return step;
  }
}

engine::GameObject* AICharacter::CurrentPlace() {
  const WarehousePlace* place = EntryAt(_warehousePlaces, _stepCycle);
  return At("_warehousePlaces", _warehousePlaces.size(), place ? &place->gameObject() : nullptr);
}

engine::GameObject* AICharacter::CurrentMachine() {
  return At("machines", machines.size(), EntryAt(machines, _stepCycle));
}

engine::GameObject* AICharacter::At(const char* array, std::size_t size,
                                    engine::GameObject* entry) {
  if (entry || warnedMissing_) return entry;
  // A scene array too short for the role's cycle: the worker waits where it is instead.
  warnedMissing_ = true;
  world().log().Warning("worker \"" + gameObject().path() + "\": " + array + " has no entry " +
                        std::to_string(_stepCycle) + " (it holds " + std::to_string(size) +
                        "); the worker waits there");
  return nullptr;
}

void AICharacter::SetDestination(engine::GameObject* target) {
  engine::NavMeshAgent* agent = _agent.get();
  if (target && agent) agent->SetDestination(target->transform().position());
}

engine::Routine AICharacter::AITargetDelay(engine::Ref<engine::GameObject> target) {
  co_await engine::Wait(kMoveDelaySeconds);
  if (target) SetDestination(target.get());
}

engine::Routine AICharacter::AITargetGarbageDelay(engine::Ref<engine::GameObject> target) {
  co_await engine::Wait(kMoveDelaySeconds);
  // A pickup just before the hand-over ends its wait after the worker has left for more garbage:
  // sending it back then would leave it at the recycle point with nothing to hand over, for good.
  if (target && _isBusy) {
    SetDestination(target.get());
  } else {
    StartRoutine(FindTargetDelay());
  }
}

engine::Routine AICharacter::FindTargetDelay() {
  // One look a round: a second look in the same frame could find nothing new.
  while (!FindGarbageTarget()) co_await engine::Wait(kLookAgainSeconds);
}

}  // namespace game
