/*
 * Draws the vehicles' orders in three steps: the highest orderable index from the two levels, a
 * random start up to it, then a walk past the indexes already awaited. GetTask ties these
 * together, steps the saved counter that widens the amount, and passes the product to the ordered
 * machine. Start must load the counter before the first draw, because each draw saves it. A
 * missing icon or machine only logs a warning, and the order still goes out.
 */
#include "game/delivery/quest_manager.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/bounded.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/machines_level.h"
#include "game/core/resource_list.h"
#include "game/core/saved_keys.h"
#include "game/delivery/ui_task_item.h"
#include "game/delivery/vehicle_manager.h"
#include "game/production/machine_crafting.h"
#include "game/production/missing_references.h"
#include "game/recycling/recycle_manager.h"

namespace game {
namespace {

// With every material open and this many machines built, every built machine may be ordered.
constexpr int kAllMaterials = 5;
constexpr int kMachinesForAnyOrder = 6;

// Keeps an index outside the product range from reaching ProductIdOf; such an order gets product
// 0.
int ProductIdOfOrder(int machineIndex) {
  return machineIndex >= 0 && machineIndex < kProductCount ? ProductIdOf(machineIndex) : 0;
}

}  // namespace

// Machines level 4 with recycle level 1 opens 2 materials, so the highest index is 1. At recycle
// level 4 all 5 are open: 5 machines still give index 4, while 7 machines lift the limit to index
// 6. With no machines the result is -1.
int MaxPossibleMachineId(int machinesLevel, int recycleLevel) {
  const int materials = engine::SaturatingAdd(recycleLevel, 1);
  int highest = std::min(machinesLevel, materials);
  if (materials >= kAllMaterials && machinesLevel >= kMachinesForAnyOrder) highest = machinesLevel;
  return engine::SaturatingSub(highest, 1);
}

// Takes the list by value because it strikes entries off. From start 2 with max 3 and {2, 3}
// awaited, it strikes 2, then 3, wraps to 0 and returns 0. With max 1 and {0, 1} awaited, a start
// at 1 comes round to 1 again and returns it.
int FirstFreeMachineId(int start, int max, std::vector<int> awaiting) {
  int index = start;
  while (true) {
    const auto found = std::find(awaiting.begin(), awaiting.end(), index);
    if (found == awaiting.end()) return index;
    awaiting.erase(found);
    // With max -1, before any machine, this keeps the index at 0.
    index = index >= max ? 0 : index + 1;
  }
}

void QuestManager::Register(engine::TypeRegistry& registry) {
  registry.Add<QuestManager>("QuestManager")
      .Field("ProductSpriteOnCircle", &QuestManager::ProductSpriteOnCircle)
      .MinEntries(kProductCount)
      .Field("UITaskItemParentTransform", &QuestManager::UITaskItemParentTransform)
      .Field("UITaskItemPrefab", &QuestManager::UITaskItemPrefab)
      .Field("machineCrafting", &QuestManager::machineCrafting)
      .MinEntries(kProductCount)
      .Method("SetIndexTaskValue", &QuestManager::SetIndexTaskValue);
}

void QuestManager::Start() {
  LoadIndexValue();
  WarnMissingReferences();
}

void QuestManager::LoadIndexValue() {
  _indexValue = engine::Bounded(world().log(), SavedLabel(SavedKeys::IndexValue.name),
                                Load(world().prefs(), SavedKeys::IndexValue), 0, kMaxIndexValue);
}

Order QuestManager::GetTask() {
  Order order;
  order.machineIndex = GetNewRandomMachineId();
  // Stepped before the amount is drawn, so a fresh save already counts 1 and the range below is
  // not empty.
  SetIndexTaskValue();
  world().log().Info(std::to_string(order.machineIndex));
  // The upper bound is exclusive: the first order on a fresh save draws from 2 to below 3, so it
  // asks for 2; the second asks for 2 or 3.
  order.amount = world().random().Range(kMinAmount, _indexValue + kMinAmount);
  order.productId = ProductIdOfOrder(order.machineIndex);
  TellMachine(order.machineIndex, order.productId);
  return order;
}

int QuestManager::GetMaxPossibleMachineId() const {
  int machinesLevel = 0;
  int recycleLevel = 0;
  if (const MachinesLevel* machines = ComponentsManager::MachinesManager<MachinesLevel>()) {
    machinesLevel = machines->GetLevel();
  }
  if (const RecycleManager* recycle = ComponentsManager::RecycleManager()) {
    recycleLevel = recycle->GetLevel();
  }
  return MaxPossibleMachineId(machinesLevel, recycleLevel);
}

int QuestManager::GetNewRandomMachineId() {
  const int max = GetMaxPossibleMachineId();
  std::vector<int> awaiting;
  if (const VehicleManager* vehicles = ComponentsManager::VehicleManager()) {
    awaiting = vehicles->GetAwaitingTasks();
  }
  // An empty range (no machine yet) draws 0.
  const int start = world().random().Range(0, max + 1);
  return FirstFreeMachineId(start, max, std::move(awaiting));
}

void QuestManager::SetIndexTaskValue() {
  _indexValue = std::min(_indexValue + 1, kMaxIndexValue);
  Save(world().prefs(), SavedKeys::IndexValue, _indexValue);
}

const std::string* QuestManager::ProductSprite(int machineIndex) const {
  if (machineIndex >= 0 && static_cast<std::size_t>(machineIndex) < ProductSpriteOnCircle.size()) {
    // Points into the list itself, so it holds only while the list is not changed; a caller that
    // keeps the icon has to copy it.
    return &ProductSpriteOnCircle[static_cast<std::size_t>(machineIndex)];
  }
  // One flag serves all indexes: after the first missing icon, another missing one is not logged.
  // It is mutable because this lookup is const.
  if (!warnedSprite_) {
    warnedSprite_ = true;
    world().log().Warning("QuestManager: no product icon for machine " +
                          std::to_string(machineIndex) + "; its orders keep the icon shown before");
  }
  return nullptr;
}

void QuestManager::TellMachine(int machineIndex, int productId) {
  // An index outside the list and an empty entry both leave this null and share one warning.
  MachineCrafting* machine = nullptr;
  if (machineIndex >= 0 && static_cast<std::size_t>(machineIndex) < machineCrafting.size()) {
    machine = machineCrafting[static_cast<std::size_t>(machineIndex)].get();
  }
  if (machine) {
    machine->SetTaskProductID(productId);
  } else if (!warnedMachine_) {
    warnedMachine_ = true;
    world().log().Warning("QuestManager: no crafting machine " + std::to_string(machineIndex) +
                          "; its product is not set for the order");
  }
}

void QuestManager::WarnMissingReferences() const {
  MissingReferences missing;
  missing.Need(ProductSpriteOnCircle.size() >= static_cast<std::size_t>(kProductCount),
               "product icon for each of the nine machines");
  missing.Need(static_cast<bool>(UITaskItemParentTransform), "order list");
  missing.Need(UITaskItemPrefab && UITaskItemPrefab->GetComponent<UITaskItem>(),
               "order entry template with a UITaskItem");
  // The size is tested as well because all_of alone would accept an empty list.
  missing.Need(machineCrafting.size() >= static_cast<std::size_t>(kProductCount) &&
                   std::all_of(machineCrafting.begin(), machineCrafting.end(),
                               [](const engine::Ref<MachineCrafting>& m) { return bool(m); }),
               "crafting machine for each of the nine indexes");
  if (missing.empty()) return;
  world().log().Warning("QuestManager has no " + missing.list() + "; orders work without");
}

}  // namespace game
