#include "game/game_statics.h"

#include "engine/core/world.h"
#include "game/core/components_manager.h"
#include "game/core/machines_event_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/ga_events.h"
#include "game/monetisation/pondrel_callbacks.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/monetisation/simulated_ad_provider.h"

namespace game {

// Every static of the game is defined here, beside the one reset that lists them all.
engine::World* ComponentsManager::world_ = nullptr;
engine::World* GAEvents::world_ = nullptr;
// Starts at 1 so that a slot never used (generation 0) searches on its first call.
std::uint64_t ComponentsManager::generation_ = 1;
std::int32_t ADSManager::MoneyMultiple = 1;
std::int32_t ADSManager::SpeedMultiple = 1;
engine::Event<ResourceList> MachinesEventManager::OnBuildSortingModule;
std::unique_ptr<PublisherSdk> PondrelIntegration::sdk_;
engine::Event<const std::string&, const AdReward&, const AdInfo&, AdRewardType>
    PondrelCallbacks::Rewarded::OnAdReceivedRewardEvent;

void ResetGameStatics(engine::World& world) {
  ComponentsManager::Reset(world);
  GAEvents::Reset(world);
  ADSManager::MoneyMultiple = 1;
  ADSManager::SpeedMultiple = 1;
  // A world torn down runs no OnDisable: its machines' handlers would outlive them.
  MachinesEventManager::OnBuildSortingModule.Clear();
  // Headless until a front end with a screen installs its own.
  PondrelIntegration::Install(std::make_unique<SimulatedAdProvider>(world));
  PondrelCallbacks::Rewarded::OnAdReceivedRewardEvent.Clear();
}

namespace {
const auto kResetOnNewWorld = engine::World::Created().Subscribe(ResetGameStatics);
}  // namespace

}  // namespace game
