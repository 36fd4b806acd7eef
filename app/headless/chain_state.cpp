/*
 * Summarises the garbage chain as JSON fields. One pass over the scene's active objects counts the
 * carried pieces and collects the warehouse places; the tagged pieces are counted afterwards, and
 * the carried ones are subtracted to tell how many lie about. The player's bag and the machine's
 * queue are added when they exist.
 */
#include "app/headless/chain_state.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "game/core/components_manager.h"
#include "game/player/player_bag.h"
#include "game/recycling/garbage_item.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/warehouse_place.h"

namespace app {

namespace {

// Empty slots are skipped, so either list can be shorter than the bag's own container.
nlohmann::ordered_json BagState(const game::PlayerBag& bag) {
  nlohmann::ordered_json garbage = nlohmann::ordered_json::array();
  for (const auto& piece : bag.garbageItems) {
    if (piece) garbage.push_back(static_cast<int>(piece->GetGarbageType()));
  }
  nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
  for (const auto& box : bag.recycleItem) {
    if (box) boxes.push_back(box->ID);
  }
  return {{"garbage", std::move(garbage)},
          {"boxes", std::move(boxes)},
          {"full", bag.ItemCounter() > bag.MaxCapacity()}};
}

}  // namespace

void AddChainState(engine::World& world, nlohmann::ordered_json& state) {
  engine::Scene& scene = world.scene();
  std::size_t carried = 0;
  nlohmann::ordered_json places = nlohmann::ordered_json::object();
  for (const engine::GameObject* object : scene.objects()) {
    if (!object->activeInHierarchy()) continue;
    if (const auto* bag = object->GetComponent<game::PlayerBag>()) {
      // Bags on all active objects count here, whereas "bag" below describes the player's alone.
      for (const auto& piece : bag->garbageItems) carried += piece ? 1 : 0;
    }
    if (const auto* place = object->GetComponent<game::WarehousePlace>();
        place && place->enabled()) {
      // Keyed by id: if two places shared one, the later would replace the earlier.
      places[std::to_string(place->id)] = place->ItemInWarehouse();
    }
  }
  // Scenes without the chain (tests, tools) keep their state short.
  if (game::ComponentsManager::GarbageManager()) {
    const std::size_t pieces =
        scene.FindGameObjectsWithTag(game::GarbageManager::kGarbageTag).size();
    // The subtraction is unsigned, so the carried count is capped first: 10 tagged and 4 carried
    // give 6 lying, while 3 tagged and 4 carried give 0 instead of wrapping round to a huge
    // number.
    state["garbage"] = {{"lying", pieces - std::min(carried, pieces)}, {"carried", carried}};
  }
  if (const engine::GameObject* player = scene.FindWithTag("Player")) {
    if (const auto* bag = player->GetComponent<game::PlayerBag>()) state["bag"] = BagState(*bag);
  }
  if (!places.empty()) state["places"] = std::move(places);
  if (const game::RecycleMachine* machine = game::ComponentsManager::RecycleMachine()) {
    state["recycleQueue"] = machine->recycleGarbageIDs();
  }
}

}  // namespace app
