#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/player/carrier_contract.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class WarehousePlace;

/// Turns handed-over garbage into material boxes: keeps the types received and, on its timer,
/// puts one box per piece on the warehouse place of the piece's type, newest piece first.
class RecycleMachine : public IMachine {
 public:
  /// Seconds per box at upgrade level 0; the recycle manager sets the value of its level.
  static constexpr float kDefaultRecycleTimer = 3.3f;

  static void Register(engine::TypeRegistry& registry);

  /// Loads the level from the save.
  void Awake() override;
  /// The first box takes a full `recycleTimer`.
  void Start() override;
  void Update() override;

  /// Queues garbage type `id`; the type's place is looked up when its box is made.
  void AddItemInMachine(int id) override;
  /// Seconds per box before the speed boost; a negative or non-number value is ignored.
  void SetTimer(float timer);
  /// One more sorting module: saved at once.
  void AddLevel();
  /// Sorting modules bought beyond the first.
  int GetLevel() const { return _level; }
  /// The garbage types waiting to become boxes, oldest first (the newest is made next).
  const std::vector<int>& recycleGarbageIDs() const { return _recycleGarbageIDs; }
  /// Seconds the next box takes: `recycleTimer`, shortened while the speed boost runs.
  float CycleSeconds() const;

  /// Seconds per box before the speed boost.
  float recycleTimer = kDefaultRecycleTimer;
  /// Indexed by garbage type: entry k receives the boxes of type k, whatever its own id.
  std::vector<engine::Ref<WarehousePlace>> _warehousePlace;
  /// Runs from 1 (0.5 during the speed boost) down to 0 for each box.
  engine::Ref<engine::Image> progressImages;
  /// The template of every box (a `RecycleItem`); warehouse places and crafting machines make
  /// their boxes from it too.
  engine::Ref<engine::GameObject> boxPrefab;

 private:
  void Recycling();
  void MakeBox();

  std::vector<int> _recycleGarbageIDs;  // oldest first; worked from the back
  int _level = 0;
  int _id = 0;
  int _productGeneratedForTutorial = 0;
  bool _isWork = false;
  float _tempTimer = 0.0f;  // seconds left until the next box
  bool warnedMissingPlace_ = false;
};

}  // namespace game
