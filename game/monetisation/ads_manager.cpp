#include "game/monetisation/ads_manager.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace game {

void ADSManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSManager>("ADSManager");
}

void ADSManager::CheckInterstitialAvailable(int count) {
  _interIsActive = count > kBundlesBeforeInterstitials;
  world().log().Info(std::string("CheckInterstitialAvailable-----") +
                     (_interIsActive ? "True" : "False"));
}

}  // namespace game
