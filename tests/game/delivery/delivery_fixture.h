/*
 * Builds, in code, a world for testing how a player or worker picks up coin bundles. The
 * constructor fills the save and then loads the managers, the sound and the carrier; a test next
 * creates bundles with `Bundle` and drives `Touch` and `Leave`, which call the carrier's trigger
 * handlers directly instead of waiting for physics to find an overlap. The pointers are borrowed
 * from objects in `world`, so they must not be used after those objects are destroyed.
 */
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/pick_coin_scripted_animation.h"
#include "game/delivery/player_interactive.h"
#include "game/game_types.h"
#include "game/monetisation/ads_manager.h"
#include "game/player/audio_manager.h"
#include "game/progression/rate_us_manager.h"
#include "tests/game/player/recording_worker.h"

namespace game {

/// An animator controller with the one bool `name`.
inline std::shared_ptr<engine::AnimatorController> BoolController(const char* name) {
  // The controller has a single state and no transitions, so setting the bool changes the
  // parameter but moves the animator nowhere; tests can read the parameter back.
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters.push_back({.name = name});
  controller->states.emplace_back().name = "Idle";
  return controller;
}

/// A quiet, captured world with an empty wallet, the advertisement and rate-us managers, the
/// coin sound, and a player (tagged, with a solid collider and a PlayerInteractive) at the
/// origin, started from a save that holds `savedOrders` bundles picked.
struct CoinWorld {
  // With `worker` true the carrier is named Worker, has no player tag and gets a RecordingWorker,
  // so the same touches can be tried on a carrier that is not the player.
  explicit CoinWorld(int savedOrders = 0, bool worker = false) {
    // Instantiate re-points a copy's references through the registered fields.
    RegisterGameTypes(engine::TypeRegistry::Global());
    world.log().SetCapture(true);
    // The save is written before the scene loads, so components that read it while starting find
    // these values.
    Save(world.prefs(), SavedKeys::PlayerMoney, 0.0f);
    // With 0 the key is left out altogether, as in a new game, instead of being stored as 0.
    if (savedOrders != 0) Save(world.prefs(), SavedKeys::OrderCounter, savedOrders);
    // The name must match the ClipRef given to the AudioManager below.
    world.audio().Add({"coin", 0.25f, false});
    world.scene().Load([&](engine::Scene& scene) {
      wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
      ads = &scene.CreateObject("Ads").AddComponent<ADSManager>();
      rateUs = &scene.CreateObject("RateUs").AddComponent<RateUsManager>();
      engine::GameObject& audioObject = scene.CreateObject("Audio");
      sound = &audioObject.AddComponent<engine::AudioSource>();
      AudioManager& audio = audioObject.AddComponent<AudioManager>();
      audio.playerSfxAudioSource = sound;
      audio._audioClips = {engine::ClipRef("coin")};
      player = &scene.CreateObject(worker ? "Worker" : "Player");
      if (!worker) player->SetTag(kPlayerTag);
      playerCollider = &player->AddComponent<engine::SphereCollider>();
      if (worker) player->AddComponent<RecordingWorker>();
      interactive = &player->AddComponent<PlayerInteractive>();
    });
  }

  /// A bundle worth `value` at `position`: a trigger tagged Coins with its reward and, when
  /// `flies`, its flight with three coins, a hidden label, an inactive effect and an idle
  /// animation.
  engine::GameObject& Bundle(std::int32_t value, bool flies = true,
                             glm::vec3 position = {4.0f, 0.0f, 2.0f}) {
    engine::Scene& scene = world.scene();
    engine::GameObject& bundle = scene.CreateObject("Bundle");
    bundle.SetTag(kCoinsTag);
    bundle.transform().SetPosition(position);
    bundle.AddComponent<engine::SphereCollider>().SetTrigger(true);
    bundle.AddComponent<CoinReward>().RewardValue = value;
    // A bundle without a flight has no children and no animation, just the trigger, the tag and
    // the reward.
    if (!flies) return bundle;
    auto& flight = bundle.AddComponent<PickCoinScriptedAnimation>();
    for (const glm::vec3 offset : kCoinOffsets) {
      // The coins are children of the bundle, so their offsets are relative to it wherever
      // `position` puts it.
      engine::GameObject& coin = scene.CreateObject("Coin", &bundle.transform());
      coin.transform().SetLocalPosition(offset);
      flight.coins.emplace_back(&coin);
    }
    engine::GameObject& money = scene.CreateObject("Money", &bundle.transform());
    money.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    flight.moneyText = &money.AddComponent<engine::TextLabel>();
    flight.moneyText->SetEnabled(false);
    engine::GameObject& effect = scene.CreateObject("Effect", &bundle.transform());
    flight.pickEffect = &effect.AddComponent<engine::ParticleSystem>();
    // The effect starts inactive, so its particles cannot play until something activates the
    // object.
    effect.SetActive(false);
    flight.animatorComponent = &bundle.AddComponent<engine::Animator>();
    return bundle;
  }

  // `volume` must carry a collider, since the result is dereferenced unchecked; asking for the
  // base type finds the SphereCollider that `Bundle` adds.
  void Touch(engine::GameObject& volume) {
    interactive->OnTriggerEnter(*volume.GetComponent<engine::Collider>());
  }
  void Leave(engine::GameObject& volume) {
    interactive->OnTriggerExit(*volume.GetComponent<engine::Collider>());
  }
  // The cast is unchecked and relies on `Options` leaving the world's default haptics in place.
  int Pulses() { return static_cast<engine::HeadlessHaptics&>(world.haptics()).pulses(); }
  bool Logged(std::string_view part) { return world.log().Contains(part); }

  // The number of entries sets the number of coins in a flying bundle.
  static constexpr glm::vec3 kCoinOffsets[] = {
      {0.3f, 0.1f, 0.0f}, {-0.2f, 0.1f, 0.25f}, {0.0f, 0.3f, -0.3f}};

  // Built by its initialiser before the constructor body runs, so the body can already use it.
  engine::World world{Options()};
  Wallet* wallet = nullptr;
  ADSManager* ads = nullptr;
  RateUsManager* rateUs = nullptr;
  engine::AudioSource* sound = nullptr;
  engine::GameObject* player = nullptr;
  engine::Collider* playerCollider = nullptr;
  PlayerInteractive* interactive = nullptr;

 private:
  // Static, because it runs while the object is still being constructed. The fixed seed makes
  // random choices repeat from run to run, and the empty sink keeps the log off the test output
  // while capture still lets `Logged` search it.
  static engine::WorldOptions Options() {
    engine::WorldOptions options;
    options.seed = 7;
    options.logSink = [](engine::Log::Level, std::string_view) {};
    return options;
  }
};

}  // namespace game
