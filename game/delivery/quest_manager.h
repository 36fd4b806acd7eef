#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class MachineCrafting;

/// One order a vehicle waits for: the crafting machine whose product is wanted, that product,
/// and how many pieces.
struct Order {
  std::int32_t machineIndex = 0;
  /// (machineIndex + 1) x 100 for machines 0 to 8, else 0.
  std::int32_t productId = 0;
  std::int32_t amount = 0;
};

/// The highest machine index an order may name at machines level `machinesLevel` with
/// `recycleLevel` sorting modules bought beyond the free one: only machines whose material is
/// open, until all five materials are open and six machines are built. -1 before any machine.
int MaxPossibleMachineId(int machinesLevel, int recycleLevel);

/// The first index from `start` upward, wrapping past `max` to 0, that `awaiting` does not hold.
/// Each match is struck off the list before the walk goes on, so the walk always ends; when
/// every index is awaited it ends on one that is awaited too.
int FirstFreeMachineId(int start, int max, std::vector<int> awaiting);

/// Draws the vehicles' orders: a product that the open materials and built machines can make,
/// preferably one no other vehicle waits for, in an amount whose range widens with the orders
/// drawn so far. The counter that widens it is saved.
class QuestManager : public engine::Component {
 public:
  /// Starts before any vehicle, so that the saved counter is loaded before the first draw:
  /// a draw from an unloaded counter would overwrite the save with 1.
  static constexpr int kExecutionOrder = -800;
  /// The counter stops here: from then on amounts run from 2 to 12.
  static constexpr std::int32_t kMaxIndexValue = 11;
  /// The smallest amount an order asks for.
  static constexpr std::int32_t kMinAmount = 2;

  static void Register(engine::TypeRegistry& registry);

  /// Loads the counter and logs what the scene left out.
  void Start() override;

  /// Draws a new order, steps and saves the counter, and tells the ordered machine its product.
  Order GetTask();
  /// From the machines manager's and the recycle manager's levels; a scene without one reads 0.
  int GetMaxPossibleMachineId() const;
  /// A random orderable index, walked past the ones other vehicles wait for.
  int GetNewRandomMachineId();
  /// One more order drawn, up to `kMaxIndexValue`; saved at once.
  void SetIndexTaskValue();

  /// The icon of machine `machineIndex`'s product; null, logged once, when the scene has none.
  const std::string* ProductSprite(int machineIndex) const;

  /// Product icon per machine index, 0 to 8.
  std::vector<std::string> ProductSpriteOnCircle;
  /// The order list: new entries go under it.
  engine::Ref<engine::GameObject> UITaskItemParentTransform;
  /// The template of one order entry; carries a UITaskItem.
  engine::Ref<engine::GameObject> UITaskItemPrefab;
  /// Orders drawn, 0 to `kMaxIndexValue`.
  std::int32_t _indexValue = 0;
  /// The crafting machines by machine index, 0 to 8.
  std::vector<engine::Ref<MachineCrafting>> machineCrafting;

 private:
  void LoadIndexValue();
  /// Sets `productId` on machine `machineIndex`'s product trigger.
  void TellMachine(int machineIndex, int productId);
  void WarnMissingReferences() const;

  mutable bool warnedSprite_ = false;
  bool warnedMachine_ = false;
};

}  // namespace game
