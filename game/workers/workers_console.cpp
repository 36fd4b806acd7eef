/*
 * Gives the console a read-only view of the workers. The provider looks the manager up anew on
 * each run and turns its list, in order, into JSON, so nothing is cached between runs and a
 * changed scene needs no new registration.
 */
#include "game/workers/workers_console.h"

#include <cstddef>
#include <utility>

#include "engine/console/console.h"
#include "game/core/components_manager.h"
#include "game/player/player_bag.h"
#include "game/workers/ai_character.h"
#include "game/workers/workers_manager.h"

namespace game {
namespace {

// An entry has the same keys whatever is missing: without an NPC object it reads role -1,
// inactive, position 0, 0 and nothing carried. The -1 keeps a missing worker apart from role 0,
// which is a real one.
nlohmann::ordered_json WorkerState(std::size_t hireId, const WorkerItem& item) {
  const engine::GameObject* npc = item.NPCObject.get();
  const AICharacter* worker = npc ? npc->GetComponent<AICharacter>() : nullptr;
  const PlayerBag* bag = npc ? npc->GetComponent<PlayerBag>() : nullptr;
  const glm::vec3 position = npc ? npc->transform().position() : glm::vec3(0.0f);
  const std::size_t carrying = bag ? bag->garbageItems.size() + bag->recycleItem.size() : 0;
  return {{"hireId", hireId},
          {"role", worker ? worker->ID : -1},
          {"active", npc && npc->activeInHierarchy()},
          {"x", engine::ShortestDecimal(position.x)},
          {"z", engine::ShortestDecimal(position.z)},
          {"carrying", carrying},
          {"step", worker ? worker->_stepCycle : 0}};
}

}  // namespace

void AddWorkersConsole(engine::Console& console) {
  console.AddStateProvider([](nlohmann::ordered_json& state) {
    const WorkersManager* manager = ComponentsManager::WorkersManager();
    // Leaves the "workers" key out altogether; an empty array means instead that a manager exists
    // but offers no workers.
    if (!manager) return;
    nlohmann::ordered_json workers = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < manager->workerItems.size(); ++i) {
      workers.push_back(WorkerState(i, manager->workerItems[i]));
    }
    state["workers"] = std::move(workers);
  });
}

}  // namespace game
