#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/player/carrier_contract.h"
#include "game/recycling/warehouse.h"

namespace engine {
class Animator;
class Collider;
class SphereCollider;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayerBag;
class RecycleItem;

/// A platform where boxes of one id pile up in a grid until a carrier standing on it takes them,
/// the top box first, one per 0.25 s. The number of boxes is saved and restored.
class WarehousePlace : public BoxSource {
 public:
  /// Seconds between two boxes handed to a carrier.
  static constexpr float kHandOverSeconds = 0.25f;
  /// The output place of the first crafting machine, which starts a new game with two boxes.
  static constexpr int kStarterPlaceId = 100;
  static constexpr int kStarterBoxes = 2;

  static void Register(engine::TypeRegistry& registry);

  /// Restores the saved boxes (once per component), and the starter products of a new game.
  void OnEnable() override;
  /// Hands the top box to the carrier standing here.
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// Creates a box with `id` on top of the place and saves the count.
  void AddItem(int id);
  /// The number of boxes on the place.
  int ItemInWarehouse() const override { return static_cast<int>(_recycleItems.size()); }

  /// Garbage type 0..4 of a material place, product id of an output place; the suffix of the
  /// saved count's key.
  int id = 0;
  /// Boxes on the place in arrival order; the last is the top.
  std::vector<engine::Ref<RecycleItem>> _recycleItems;
  /// The anchor of the grid's first slot.
  engine::Ref<engine::GameObject> resourceWarehousePoints;
  /// Boxes across and along; at least 1.
  int maxWidth = 1;
  int maxLength = 1;

 private:
  void Init();
  /// Advances the cursor, and saves the count.
  void AddItemGrid();
  /// Moves the cursor back, and saves the count.
  void UseItemGrid();
  void SaveValue();
  /// Switches the trigger off and on, so a carrier already inside enters again.
  void RearmTrigger();
  void SetIn(bool in);
  void HandTopBox(PlayerBag& bag);

  bool _isWorking = false;
  engine::Ref<engine::SphereCollider> _collider;
  Warehouse _warehouse;
  /// The stack of the carrier last seen entering or leaving.
  engine::Ref<PlayerBag> _playerBag;
  engine::Ref<engine::Animator> _animator;
  /// The box created last.
  engine::Ref<engine::GameObject> _clone;
  /// Seconds until the next box may be handed.
  float _tempTimer = 0.0f;
  /// The count loaded at start.
  int _savedValue = 0;
  bool restored_ = false;
};

}  // namespace game
