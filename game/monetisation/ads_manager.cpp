#include "game/monetisation/ads_manager.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/monetisation/pondrel_integration.h"

namespace game {

void ADSManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSManager>("ADSManager").Method("ShowReward", &ADSManager::ShowReward);
}

void ADSManager::CheckInterstitialAvailable(int count) {
  _interIsActive = count > kBundlesBeforeInterstitials;
  world().log().Info(std::string("CheckInterstitialAvailable-----") +
                     (_interIsActive ? "True" : "False"));
}

}  // namespace game

namespace game {

std::optional<AdRewardType> ADSManager::RewardType(int rewardId) {
  static constexpr std::array<AdRewardType, 7> kTypes = {
      AdRewardType::upgrade_capacity, AdRewardType::upgrade_speed,     AdRewardType::hire_worker,
      AdRewardType::upgrade_recycle,  AdRewardType::machines_speed_x2, AdRewardType::order_x2_money,
      AdRewardType::free_money};
  if (rewardId < 0 || rewardId >= static_cast<int>(kTypes.size())) return std::nullopt;
  return kTypes[static_cast<std::size_t>(rewardId)];
}

void ADSManager::ShowReward(int rewardId) {
  _rewardID = rewardId;
  if (const auto type = RewardType(rewardId)) _rewardType = *type;
  PondrelIntegration::ShowRewarded(_rewardType);
}

}  // namespace game
