/*
 * Hands the frame's time to whichever SDK is installed at that moment, looked up each frame
 * because Install may have replaced it, and does nothing when there is none.
 */
#include "game/monetisation/publisher_sdk_updater.h"

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/monetisation/pondrel_integration.h"

namespace game {

void PublisherSdkUpdater::Register(engine::TypeRegistry& registry) {
  registry.Add<PublisherSdkUpdater>("PublisherSdkUpdater");
}

void PublisherSdkUpdater::Update() {
  if (PublisherSdk* sdk = PondrelIntegration::Installed()) sdk->Update(world().time().deltaTime());
}

}  // namespace game
