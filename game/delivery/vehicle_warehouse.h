#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "game/delivery/warehouse_items.h"
#include "game/player/carrier_contract.h"

namespace engine {
class Collider;
class SphereCollider;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The loading stack beside the vehicle bays. Carriers put product boxes of any product on it,
/// where they pile up in six small stacks, three across and two along. A vehicle whose trigger
/// volume enters the stack's is loaded with pieces of its ordered product, the newest first,
/// and the pieces that stood on a loaded one drop one level. The count of each product is
/// saved, and rebuilt as boxes when the stack starts.
class VehicleWarehouse : public LoadingStackReceiver {
 public:
  static constexpr int kStackCount = 6;
  /// Stacks in a row; the second row stands behind the first.
  static constexpr int kStacksAcross = 3;

  static void Register(engine::TypeRegistry& registry);

  /// Completes the product lists and rebuilds the saved pieces.
  void Start() override;
  /// Serves a vehicle whose volume (tagged `VehicleReceiver::kLoadingTag`) enters.
  void OnTriggerEnter(engine::Collider& other) override;

  /// Puts `item` on top of the lowest stack, filed under product `id` (100 to 900) or, below
  /// 100, under the product slot `id`. Saves the counts when `instantSave`. A piece with no
  /// product slot here is removed, with a log line.
  void AddItem(int id, engine::Transform& item, bool instantSave) override;

  /// Pieces of product slot `slot` on the stack; 0 for a slot it has not.
  int Amount(int slot) const;
  /// Where piece `level` (0 at the bottom) of stack `stack` stands, local to `positionPoints`.
  static glm::vec3 SlotPosition(int stack, int level);

  /// Names this stack in the keys of its saved counts.
  int ID = 0;
  /// One list per product slot (`ProductSlotOf`); at least one per product.
  std::vector<WarehouseItems> _WarehouseItems;
  /// Parent of every piece on the stack; the stack itself when the scene gives none.
  engine::Ref<engine::GameObject> positionPoints;
  /// The stack's own trigger volumes, on its own object: carriers and vehicles enter them.
  std::vector<engine::Ref<engine::SphereCollider>> _triggerColliders;
  /// The six physical stacks, bottom piece first. Products mix in them, and a piece keeps its
  /// stack until it is loaded.
  std::array<std::vector<engine::Ref<engine::GameObject>>, kStackCount> _warehouseStacks;

 private:
  void WarnMissingReferences() const;
  /// Adds empty lists up to one per product, so that every product box finds its list.
  void CompleteProductLists();
  void RestoreSavedPieces();
  /// One saved piece of `slot`, as a box showing its product; false when no box can be made.
  bool RestorePiece(int slot);
  bool HasSlot(int slot) const;
  engine::Transform& Anchor() const;
  /// The stack with the fewest pieces; the lowest index on a tie.
  int LowestStack() const;
  void ServeVehicle(VehicleReceiver& vehicle);
  /// Moves `piece` onto `vehicle`: a box flies to the load point and is gone when it lands.
  void LoadPiece(engine::GameObject& piece, VehicleReceiver& vehicle);
  /// Drops the pieces above `piece` one level and takes it out of its stack.
  void ShiftItemsAbove(const engine::GameObject& piece);
  void DropOneLevel(engine::GameObject& piece, int stack, int level);
  void SaveValue();
  /// Off and on again, so that every volume inside, a waiting vehicle's too, enters again.
  void RearmTriggers();
  std::string Owner() const;

  /// Product slot of the vehicle served last.
  int _id = 0;
  /// The vehicle served last.
  engine::Ref<VehicleReceiver> _vehicleTask;
  /// A tagged volume without a vehicle has been logged.
  bool warned_ = false;
};

}  // namespace game
