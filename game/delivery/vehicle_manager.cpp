/*
 * Keeps the vehicle places and their saved keys in step. Awake restores each saved remainder, so
 * that a place's Start can hand the right price to its pad; payment steps then arrive in
 * BuyingProcess, and Buy opens and records the place. Both walk the whole list and act on every
 * place with the given ID. GetAwaitingTasks reads the same list for the order generator.
 */
#include "game/delivery/vehicle_manager.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/saved_keys.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/vehicle_task.h"
#include "game/monetisation/analytic.h"
#include "game/production/missing_references.h"

namespace game {

void VehicleManager::Register(engine::TypeRegistry& registry) {
  registry.Add<VehicleManager>("VehicleManager")
      .Field("CoinsObjectPrefab", &VehicleManager::CoinsObjectPrefab)
      .Field("vehicles", &VehicleManager::vehicles)
      .MinEntries(1)  // the tutorial drives the first
      .Method("Buy", &VehicleManager::Buy)
      .Method("BuyingProcess", &VehicleManager::BuyingProcess);
}

void VehicleManager::Awake() {
  WarnBadScene();
  Init();
}

void VehicleManager::Init() {
  const engine::PreferenceStore& store = world().prefs();
  // A place with no saved remainder keeps the price the scene gave it; a saved -5 becomes 0.
  for (const engine::Ref<VehicleTask>& ref : vehicles) {
    VehicleTask* vehicle = ref.get();
    if (!vehicle) continue;
    // Below 0 when the last step took more than was owed: nothing is owed then.
    if (const auto owed = store.FindInt(SavedKeys::VehiclePlacePrice.Of(vehicle->ID))) {
      vehicle->priceToUnlock = std::max(*owed, 0);
    }
  }
}

void VehicleManager::BuyingProcess(int id, int price) {
  for (const engine::Ref<VehicleTask>& ref : vehicles) {
    VehicleTask* vehicle = ref.get();
    if (!vehicle || vehicle->ID != id) continue;
    vehicle->priceToUnlock = price;
    // Stored at every step and as it comes, even below 0, since Init raises it on loading.
    world().prefs().SetInt(SavedKeys::VehiclePlacePrice.Of(id), price);
  }
}

void VehicleManager::Buy(int id) {
  for (const engine::Ref<VehicleTask>& ref : vehicles) {
    VehicleTask* vehicle = ref.get();
    if (!vehicle || vehicle->ID != id) continue;
    vehicle->Buy();
    // VehicleTask::Start tests only that this key exists, not its value, when it reopens a bought
    // place.
    world().prefs().SetInt(SavedKeys::VehiclePlace.Of(id), 1);
    if (Analytic* analytic = ComponentsManager::Analytic()) {
      analytic->UnlockEvent("Truck_id" + std::to_string(id), ChangeCondition::buy);
    }
  }
}

bool VehicleManager::Owns(InteractiveObjectType type) const {
  return type == InteractiveObjectType::Vehicle;
}

std::vector<int> VehicleManager::GetAwaitingTasks() const {
  std::vector<int> awaiting;
  for (const engine::Ref<VehicleTask>& ref : vehicles) {
    const VehicleTask* vehicle = ref.get();
    // Duplicates are kept because the order generator strikes off one entry per match: a second
    // entry makes the machine count as taken on the next round too.
    if (vehicle && vehicle->RemainingValue() > 0) awaiting.push_back(vehicle->MachineId);
  }
  return awaiting;
}

void VehicleManager::WarnBadScene() const {
  MissingReferences missing;
  missing.Need(CoinsObjectPrefab && CoinsObjectPrefab->GetComponent<CoinReward>(),
               "coin bundle template with a CoinReward");
  missing.Need(std::all_of(vehicles.begin(), vehicles.end(),
                           [](const engine::Ref<VehicleTask>& vehicle) { return bool(vehicle); }),
               "vehicle in every entry of its list");
  if (!missing.empty()) {
    world().log().Warning("VehicleManager has no " + missing.list() + "; it works without");
  }
  std::set<int> ids;
  for (const engine::Ref<VehicleTask>& vehicle : vehicles) {
    // insert reports false when the ID is already in the set, so each repeat after the first place
    // is logged.
    if (vehicle && !ids.insert(vehicle->ID).second) {
      world().log().Warning("VehicleManager: two vehicle places have ID " +
                            std::to_string(vehicle->ID) + "; they share their pad and saved keys");
    }
  }
}

}  // namespace game
