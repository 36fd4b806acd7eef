#include "game/delivery/delivery_console.h"

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/tags.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/player_interactive.h"

namespace game {
namespace {

nlohmann::ordered_json CoinState(const engine::GameObject& object, const CoinReward& reward) {
  const glm::vec3 at = object.transform().position();
  return {{"path", object.path()},
          {"value", reward.RewardValue},
          {"x", engine::ShortestDecimal(at.x)},
          {"z", engine::ShortestDecimal(at.z)}};
}

}  // namespace

void AddDeliveryConsole(engine::Console& console) {
  engine::World& world = console.world();
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    const engine::GameObject* player = world.scene().FindWithTag(kPlayerTag);
    if (!player || !player->GetComponent<PlayerInteractive>()) return;
    nlohmann::ordered_json coins = nlohmann::ordered_json::array();
    world.scene().ForEachObject([&coins](const engine::GameObject& object) {
      if (!object.activeInHierarchy()) return;
      const auto* reward = object.GetComponent<CoinReward>();
      if (reward && !reward->Picked) coins.push_back(CoinState(object, *reward));
    });
    state["coins"] = std::move(coins);
  });
}

}  // namespace game
