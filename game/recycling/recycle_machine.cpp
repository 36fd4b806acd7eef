/*
 * Works a stack of garbage types down to boxes, one countdown per box. AddItemInMachine only
 * stores the type and raises _isWork; Update then either lowers _tempTimer or, once it has run
 * out, makes a single box. The length of a countdown is fixed when the previous box is made. The
 * recycle manager sets the pace through SetTimer and is called back from MakeBox to restore the
 * level's pace.
 */
#include "game/recycling/recycle_machine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/bounded.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/garbage_type.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/ads_manager.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/warehouse_place.h"

namespace game {
namespace {

// Boxes made at the pace the recycle manager sets for the tutorial's first steps.
constexpr int kFastBoxes = 2;

}  // namespace

void RecycleMachine::Register(engine::TypeRegistry& registry) {
  registry.Add<RecycleMachine>("RecycleMachine")
      .Field("ReceptionPoint", &RecycleMachine::ReceptionPoint)
      .Field("recycleTimer", &RecycleMachine::recycleTimer)
      .Field("_warehousePlace", &RecycleMachine::_warehousePlace)
      .MinEntries(kGarbageTypeCount)
      .Field("progressImages", &RecycleMachine::progressImages)
      .Field("boxPrefab", &RecycleMachine::boxPrefab)
      .Method("AddItemInMachine", &RecycleMachine::AddItemInMachine)
      .Method("SetTimer", &RecycleMachine::SetTimer)
      .Method("AddLevel", &RecycleMachine::AddLevel)
      .Method("GetLevel", &RecycleMachine::GetLevel);
}

void RecycleMachine::Awake() {
  _level = engine::Bounded(world().log(), SavedLabel(SavedKeys::RecycleMachineLevel.name),
                           Load(world().prefs(), SavedKeys::RecycleMachineLevel), 0, INT_MAX);
}

void RecycleMachine::Start() { _tempTimer = recycleTimer; }

void RecycleMachine::Update() { Recycling(); }

void RecycleMachine::AddItemInMachine(int id) {
  _recycleGarbageIDs.push_back(id);
  _isWork = true;
}

void RecycleMachine::SetTimer(float timer) {
  // The negated comparison also catches NaN, which fails every comparison. Zero is accepted,
  // infinity is not.
  if (!(timer >= 0.0f) || std::isinf(timer)) {
    world().log().Warning("RecycleMachine: ignored seconds per box " + std::to_string(timer));
    return;
  }
  // Only the length is replaced; a countdown already running keeps the seconds it has left.
  recycleTimer = timer;
}

void RecycleMachine::AddLevel() {
  _level = engine::SaturatingAdd(_level, 1);
  Save(world().prefs(), SavedKeys::RecycleMachineLevel, _level);
}

void RecycleMachine::Recycling() {
  // While idle the timer stands still, so a piece that arrives after a pause still waits for what
  // is left of the countdown.
  if (!_isWork) return;
  if (_tempTimer > 0.0f) {
    _tempTimer -= world().time().deltaTime();
    // The bar shows time left, not time done: 1.65 s left of 3.3 s fills half.
    if (progressImages) progressImages->SetFillAmount(_tempTimer / recycleTimer);
  } else {
    // Runs on the frame after the countdown reached zero or less, so one frame makes at most one
    // box.
    MakeBox();
  }
  // Clears the flag when the last piece is gone. MakeBox reads back() without a check and relies
  // on this.
  _isWork = !_recycleGarbageIDs.empty();
}

void RecycleMachine::MakeBox() {
  // Counts boxes since this machine was created; it isn't saved, and saturates so that a long
  // session can't wrap it below kFastBoxes.
  _productGeneratedForTutorial = engine::SaturatingAdd(_productGeneratedForTutorial, 1);
  // Last in, first out: the piece handed over most recently becomes the next box.
  _id = _recycleGarbageIDs.back();
  const auto index = static_cast<std::size_t>(_id);
  // The id was stored unchecked, so its range is tested here, along with an empty entry in the
  // list.
  if (_id >= 0 && index < _warehousePlace.size() && _warehousePlace[index]) {
    _warehousePlace[index]->AddItem(_id);
  } else if (!warnedMissingPlace_) {
    warnedMissingPlace_ = true;
    world().log().Warning("RecycleMachine: no warehouse place for garbage type " +
                          std::to_string(_id) + "; its boxes are lost");
  }
  // The piece is removed even when it had no place; otherwise it would stay at the back and block
  // every older piece.
  _recycleGarbageIDs.pop_back();
  // The boost is read once per box, so a change in the middle of a countdown acts from the next
  // one.
  _tempTimer = CycleSeconds();
  // A first game's first boxes come at a faster pace; from the second box on, the level's.
  if (_productGeneratedForTutorial >= kFastBoxes) {
    if (RecycleManager* manager = ComponentsManager::RecycleManager()) {
      manager->UpdateRecycleMachineTimer();
    }
  }
}

// A multiplier below 1 would stall or reverse the countdown; it only ever reads 1 or 2.
float RecycleMachine::CycleSeconds() const {
  // At a multiplier of 2 a box set to 3.3 s takes 1.65 s.
  return recycleTimer / static_cast<float>(std::max(ADSManager::SpeedMultiple, 1));
}

}  // namespace game
