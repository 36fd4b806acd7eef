/*
 * Reports the delivery side of the game through three state providers, added in the order coins,
 * vehicles, loading stacks. Each builds its values from the live scene when it runs and keeps
 * nothing between runs. A key left out means the scene lacks that system, while an empty value
 * means it is there with nothing to list.
 */
#include "game/delivery/delivery_console.h"

#include <map>
#include <string>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/components_manager.h"
#include "game/core/resource_list.h"
#include "game/core/tags.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/player_interactive.h"
#include "game/delivery/quest_manager.h"
#include "game/delivery/vehicle_manager.h"
#include "game/delivery/vehicle_task.h"
#include "game/delivery/vehicle_warehouse.h"

namespace game {
namespace {

nlohmann::ordered_json CoinState(const engine::GameObject& object, const CoinReward& reward) {
  const glm::vec3 at = object.transform().position();
  // The ordered JSON type keeps insertion order, so the fields come out in the order written here.
  return {{"path", object.path()},
          {"value", reward.RewardValue},
          {"x", engine::ShortestDecimal(at.x)},
          {"z", engine::ShortestDecimal(at.z)}};
}

const char* StateName(VehicleTask::State state) {
  // There is no default case, so a compiler that checks enum switches can point out a new state
  // without a name.
  switch (state) {
    case VehicleTask::State::Locked:
      return "Locked";
    case VehicleTask::State::OpenWithoutOrder:
      return "OpenWithoutOrder";
    case VehicleTask::State::Ordering:
      return "Ordering";
    case VehicleTask::State::Finishing:
      return "Finishing";
  }
  return "";
}

nlohmann::ordered_json VehicleState(const VehicleTask& vehicle) {
  const VehicleTask::State state = vehicle.GetState();
  return {{"id", vehicle.ID},
          {"open", state != VehicleTask::State::Locked},
          {"state", StateName(state)},
          {"product", vehicle.ProductID},
          {"remaining", vehicle.RemainingValue()},
          {"total", vehicle.ProductValue},
          {"reward", vehicle._rewardCoins}};
}

// The two keys are independent: a scene with an order generator but no vehicle manager still
// reports its counter.
void AddVehiclesState(nlohmann::ordered_json& state) {
  if (const VehicleManager* manager = ComponentsManager::VehicleManager()) {
    nlohmann::ordered_json vehicles = nlohmann::ordered_json::array();
    for (const engine::Ref<VehicleTask>& vehicle : manager->vehicles) {
      // Empty references are skipped, so an entry's position may differ from its place in the
      // manager's list; the id tells places apart.
      if (vehicle) vehicles.push_back(VehicleState(*vehicle));
    }
    state["vehicles"] = std::move(vehicles);
  }
  if (const QuestManager* quest = ComponentsManager::QuestManager()) {
    state["orderCounter"] = quest->_indexValue;
  }
}

// "loadingStack": product id -> pieces waiting, summed over the loading stacks; only products
// with pieces are listed.
void AddLoadingStackState(engine::Console& console) {
  engine::World& world = console.world();
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    // Tells a scene with no active stack, which gets no key, from one whose stacks are empty,
    // which gets an empty object.
    bool found = false;
    // Sorted by product id, so the output does not depend on scene order. Two stacks holding 3 and
    // 4 pieces in slot 1 give 200: 7.
    std::map<int, int> pieces;
    world.scene().ForEachObject([&](const engine::GameObject& object) {
      if (!object.activeInHierarchy()) return;
      const auto* stack = object.GetComponent<VehicleWarehouse>();
      if (!stack || !stack->enabled()) return;
      found = true;
      for (int slot = 0; slot < static_cast<int>(stack->_WarehouseItems.size()); ++slot) {
        // Zero is tested before the map is indexed, because indexing alone would create an entry
        // for the product.
        if (const int amount = stack->Amount(slot)) pieces[ProductIdOf(slot)] += amount;
      }
    });
    if (!found) return;
    nlohmann::ordered_json byProduct = nlohmann::ordered_json::object();
    for (const auto& [productId, amount] : pieces) byProduct[std::to_string(productId)] = amount;
    state["loadingStack"] = std::move(byProduct);
  });
}

}  // namespace

void AddDeliveryConsole(engine::Console& console) {
  // The providers keep a reference to this world, so it must outlive their use by the console.
  engine::World& world = console.world();
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    const engine::GameObject* player = world.scene().FindWithTag(kPlayerTag);
    if (!player || !player->GetComponent<PlayerInteractive>()) return;
    nlohmann::ordered_json coins = nlohmann::ordered_json::array();
    world.scene().ForEachObject([&coins](const engine::GameObject& object) {
      if (!object.activeInHierarchy()) return;
      const auto* reward = object.GetComponent<CoinReward>();
      // A picked bundle stays in the scene until its flight destroys it, so being active is not
      // enough to count as waiting.
      if (reward && !reward->Picked) coins.push_back(CoinState(object, *reward));
    });
    state["coins"] = std::move(coins);
  });
  console.AddStateProvider(AddVehiclesState);
  AddLoadingStackState(console);
}

}  // namespace game
