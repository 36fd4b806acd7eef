#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/monetisation/analytic.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/player/audio_manager.h"
#include "game/production/machines_manager.h"
#include "game/progression/tutorial_manager.h"
#include "tests/support/tutorial_at.h"
#include "game/recycling/garbage_vehicle.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/ui_recycle.h"
#include "tests/game/production/production_fixture.h"
#include "tests/support/window_controller.h"

namespace game {

/// A publisher SDK that keeps the ad offers it is told of.
struct OfferLog : PublisherSdk {
  void ShowBanner() override {}
  void ShowInterstitial(InterstitialTypes) override {}
  void ShowRewarded(AdRewardType) override {}
  void RaiseAdOfferEvent(AdRewardType rewardType) override { offers->push_back(rewardType); }
  void RaiseLevelStartEvent(const std::string&, bool, const std::string&,
                            const std::string&) override {}
  void RaiseLevelFinishedEvent(const std::string&, LevelFinishedResult, const std::string&,
                               const std::string&, const std::string&) override {}
  void RaiseUnlockEvent(const std::string&, ChangeCondition) override {}
  void RaiseUpgradeEvent(const std::string&, int, ChangeCondition) override {}

  std::shared_ptr<std::vector<AdRewardType>> offers = std::make_shared<std::vector<AdRewardType>>();
};

/// The recycling side made on `saved` (a store's data, as the next start finds it): five sorting
/// modules priced 0 (module 0, built in every game), 50, 120, 350 and 800, each a hidden object
/// with its build pad; the recycle machine, the manager with its window (bool "show") and its
/// three labels, the `UIRecycle` volume; the wallet (1000 in a new save), the sounds, analytics,
/// garbage supply with its truck (trigger "in") and a machines manager with no machines (its
/// level comes from the save); the tutorial at `tutorialStep` when given. Crafting machines come
/// from `machineResources`, one per entry, consuming that resource.
struct SortingYard {
  static constexpr int kPrices[] = {0, 50, 120, 350, 800};

  explicit SortingYard(engine::PreferenceMap saved = {}, std::optional<int> tutorialStep = {},
                       std::vector<ResourceList> machineResources = {})
      : world(ProductionFloor::Options(saved)) {
    RegisterGameTypes(engine::TypeRegistry::Global());
    world.log().SetCapture(true);
    if (!Has(world.prefs(), SavedKeys::PlayerMoney)) {
      Save(world.prefs(), SavedKeys::PlayerMoney, 1000.0f);
    }
    world.audio().Add({"upgrade", 0.25f, false});
    auto sdk = std::make_unique<OfferLog>();
    offers = sdk->offers;
    PondrelIntegration::Install(std::move(sdk));
    if (tutorialStep) tutorial = &binwright::testing::LoadTutorialAt(world, *tutorialStep);
    world.scene().Load([&](engine::Scene& scene) {
      BuildServices(scene);
      for (std::size_t i = 0; i < machineResources.size(); ++i) {
        machines.push_back(&MakeMachine(scene, static_cast<int>(i),
                                        static_cast<int>(machineResources[i]),
                                        {10.0f * static_cast<float>(i), 0.0f, 30.0f}));
      }
      BuildManager(scene);
    });
    world.Frame(world.time().fixedDeltaTime());  // starts
    truck->ResetTrigger("in");                   // the truck's own first run
  }

  void BuildServices(engine::Scene& scene) {
    wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
    engine::GameObject& audioObject = scene.CreateObject("Audio");
    sounds = &audioObject.AddComponent<engine::AudioSource>();
    auto& audio = audioObject.AddComponent<AudioManager>();
    audio.playerSfxAudioSource = sounds;
    for (const char* clip : {"coin", "pickup", "handover", "unused", "upgrade"}) {
      audio._audioClips.emplace_back(clip);
    }
    analytic = &scene.CreateObject("Analytics").AddComponent<Analytic>();
    scene.CreateObject("Machines").AddComponent<MachinesManager>();
    scene.CreateObject("Garbage").AddComponent<GarbageManager>();
    engine::GameObject& truckObject = scene.CreateObject("Truck");
    truck = &truckObject.AddComponent<engine::Animator>();
    truck->SetController(TriggerController("in"));
    truckObject.AddComponent<GarbageVehicle>();
    machine = &scene.CreateObject("Recycle").AddComponent<RecycleMachine>();
    machine->boxPrefab = &RecyclingWorld::MakeBoxTemplate(scene);
    engine::GameObject& player = scene.CreateObject("Player");
    player.SetTag(kPlayerTag);
    player.transform().SetPosition({0.0f, 0.0f, -50.0f});
    playerBody = &player.AddComponent<engine::SphereCollider>();
    engine::GameObject& worker = scene.CreateObject("Worker");
    worker.transform().SetPosition({0.0f, 0.0f, -60.0f});
    workerBody = &worker.AddComponent<engine::SphereCollider>();
  }

  void BuildManager(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("Sorting");
    const auto label = [&](const char* name) {
      return &scene.CreateObject(name, &object.transform()).AddComponent<engine::TextLabel>();
    };
    std::vector<RecycleMachineItem> modules;
    for (int id = 0; id < 5; ++id) {
      RecycleMachineItem& module = modules.emplace_back();
      module.ID = id;
      module.Price = kPrices[id];
      module.MachineObject = &scene.CreateObject("Module" + std::to_string(id));
      module.MachineObject->SetActive(false);
      module.UIButtonObject =
          &MakePad(scene, "Pad" + std::to_string(id), InteractiveObjectType::Recycle, nullptr)
               .gameObject();
    }
    engine::GameObject& window = scene.CreateObject("Window");
    windowAnimator = &window.AddComponent<engine::Animator>();
    windowAnimator->SetController(binwright::testing::WindowController());
    volume = &scene.CreateObject("Volume").AddComponent<UIRecycle>();

    manager = &object.AddComponent<RecycleManager>();
    manager->_recycleMachineItems = std::move(modules);
    manager->windowWrapperAnim = windowAnimator;
    manager->levelDisplayText = label("Level");
    manager->priceDisplayText = label("Price");
    manager->priceInUIDisplayText = label("WindowPrice");
  }

  RecycleMachineItem& Module(int id) {
    return manager->_recycleMachineItems.at(static_cast<std::size_t>(id));
  }
  UI_Button_Interactable& Pad(int id) {
    return *Module(id).UIButtonObject->GetComponent<UI_Button_Interactable>();
  }
  /// The player stands on `pad` for `steps` physics steps, then leaves.
  void Pay(UI_Button_Interactable& pad, int steps) {
    pad.OnTriggerEnter(*playerBody);
    for (int i = 0; i < steps; ++i) pad.Use();
    pad.OnTriggerExit(*playerBody);
  }
  /// The save as the next start finds it, once this frame's writes are committed.
  engine::PreferenceMap Saved() {
    world.Frame(world.time().fixedDeltaTime());
    return world.prefs().entries();
  }
  bool WindowShown() { return windowAnimator->GetBool("show"); }

  engine::World world;
  RecycleManager* manager = nullptr;
  RecycleMachine* machine = nullptr;
  Wallet* wallet = nullptr;
  Analytic* analytic = nullptr;
  TutorialManager* tutorial = nullptr;
  engine::Animator* truck = nullptr;
  engine::Animator* windowAnimator = nullptr;
  engine::AudioSource* sounds = nullptr;
  engine::Collider* playerBody = nullptr;
  engine::Collider* workerBody = nullptr;
  UIRecycle* volume = nullptr;
  std::vector<MachineCrafting*> machines;
  std::shared_ptr<std::vector<AdRewardType>> offers;
};

}  // namespace game
