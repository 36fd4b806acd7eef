/*
 * Registers the coin bundle component; the reward is its one scene field, while Picked is runtime
 * state.
 */
#include "game/delivery/coin_reward.h"

#include "engine/scene/type_registry.h"

namespace game {

void CoinReward::Register(engine::TypeRegistry& registry) {
  registry.Add<CoinReward>("CoinReward").Field("RewardValue", &CoinReward::RewardValue);
}

}  // namespace game
