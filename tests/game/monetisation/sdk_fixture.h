#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/monetisation/pondrel_callbacks.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/monetisation/publisher_sdk_updater.h"
#include "game/monetisation/simulated_ad_provider.h"
#include "tests/support/quiet_world.h"

namespace game {

/// A world whose frames give the installed SDK its update, with every reward the SDK raised.
struct SdkWorld {
  engine::World world{binwright::testing::QuietWorld()};
  std::vector<AdRewardType> rewarded;

  SdkWorld() {
    world.scene().CreateObject("Core").AddComponent<PublisherSdkUpdater>();
    PondrelCallbacks::Rewarded::OnAdReceivedRewardEvent.Subscribe(
        [this](const std::string&, const AdReward&, const AdInfo&, AdRewardType type) {
          rewarded.push_back(type);
        });
  }

  /// The provider every new world starts with, headless unless `UsePanel` replaced it.
  SimulatedAdProvider& provider() { return *SimulatedAdProvider::Installed(); }
  void UsePanel() {
    PondrelIntegration::Install(
        std::make_unique<SimulatedAdProvider>(world, SimulatedAdProvider::Mode::kPanel));
  }
  /// Runs frames of the console's length for `seconds`.
  void Play(float seconds) {
    for (float t = 0.0f; t < seconds; t += engine::Console::kFrameSeconds) {
      world.Frame(engine::Console::kFrameSeconds);
    }
  }
  void Frame() { world.Frame(engine::Console::kFrameSeconds); }
};

}  // namespace game
