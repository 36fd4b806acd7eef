#include "game/monetisation/ads_manager.h"

#include <array>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/monetisation/pondrel_callbacks.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/recycling/recycle_manager.h"
#include "game/workers/hire_worker.h"

namespace game {

void ADSManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSManager>("ADSManager").Method("ShowReward", &ADSManager::ShowReward);
}

void ADSManager::OnEnable() {
  if (_rewardSubscribed) return;
  _rewardSubscribed = true;
  PondrelCallbacks::Rewarded::OnAdReceivedRewardEvent.Subscribe(
      [self = engine::Ref<ADSManager>(this)](const std::string&, const AdReward&, const AdInfo&,
                                             AdRewardType) {
        if (self) self->AdReceivedReward();
      });
}

void ADSManager::CheckInterstitialAvailable(int count) {
  _interIsActive = count > kBundlesBeforeInterstitials;
  world().log().Info(std::string("CheckInterstitialAvailable-----") +
                     (_interIsActive ? "True" : "False"));
}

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

void ADSManager::AdReceivedReward() {
  switch (_rewardID) {
    case kRewardHireWorker:
      if (HireWorker* window = ComponentsManager::HireWorker()) window->AdsBuy();
      break;
    case kRewardRecycleUpgrade:
      if (RecycleManager* recycle = ComponentsManager::RecycleManager()) recycle->AdsUpgrade();
      break;
    default:
      break;
  }
}

}  // namespace game
