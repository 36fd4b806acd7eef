#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_backend.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/player_data.h"
#include "game/core/resource_list.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/game_types.h"
#include "game/monetisation/analytic.h"
#include "game/player/audio_manager.h"
#include "game/production/machine_crafting.h"
#include "game/production/machine_trigger_id.h"
#include "game/production/machines_manager.h"
#include "game/progression/tutorial_manager.h"
#include "tests/support/tutorial_at.h"
#include "game/progression/ui_button_interactable.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/garbage_vehicle.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/recycle_manager.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {

/// An animation controller with one state and the trigger `trigger`, which no transition takes:
/// once set it reads true until reset.
inline std::shared_ptr<engine::AnimatorController> TriggerController(const std::string& trigger) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters.push_back({.name = trigger, .kind = engine::ParameterKind::kTrigger});
  controller->states.emplace_back().name = "Idle";
  return controller;
}

/// Crafting machine `id` at `at`, consuming `resource`: a trigger volume of size 1 for carriers;
/// the pile 2 units to its left; a conveyor 1 unit long from (0, 0.5, 2) to (1, 0.5, 2), with the
/// product trigger (product (id + 1) x 100) across its middle; the output place 2 units past its
/// end; the belt, the level label and the hidden no-material sign.
inline MachineCrafting& MakeMachine(engine::Scene& scene, int id, int resource, glm::vec3 at) {
  engine::GameObject& object = scene.CreateObject("Machine" + std::to_string(id));
  object.transform().SetPosition(at);
  object.AddComponent<engine::BoxCollider>().SetTrigger(true);
  const auto child = [&](const char* name, glm::vec3 local) -> engine::GameObject& {
    engine::GameObject& made = scene.CreateObject(name, &object.transform());
    made.transform().SetLocalPosition(local);
    return made;
  };
  engine::GameObject& start = child("Start", {0.0f, 0.5f, 2.0f});
  engine::GameObject& end = child("End", {1.0f, 0.5f, 2.0f});
  engine::GameObject& pile = child("Pile", {-2.0f, 0.0f, 0.0f});
  engine::GameObject& productTrigger = child("ProductTrigger", {0.5f, 0.5f, 2.0f});
  auto& volume = productTrigger.AddComponent<engine::BoxCollider>();
  volume.SetTrigger(true);
  volume.SetSize({0.2f, 1.0f, 1.0f});
  auto& trigger = productTrigger.AddComponent<MachineTriggerID>();
  trigger.ID = ProductIdOf(id);
  engine::GameObject& sign = child("Sign", {0.0f, 2.0f, 0.0f});
  sign.SetActive(false);

  auto& machine = object.AddComponent<MachineCrafting>();
  machine.ID = id;
  machine.NecessaryResource = resource;
  machine.positionPoints = {&start, &end, &pile};
  machine._warehousePlace =
      &RecyclingWorld::MakePlace(scene, ProductIdOf(id), 2, 2, at + glm::vec3(3.0f, 0.0f, 2.0f));
  machine.conveyorMoveMesh =
      &child("Belt", {0.5f, 0.0f, 2.0f}).AddComponent<engine::MeshRenderer>();
  machine._machineTriggerID = &trigger;
  machine.levelDisplayText = &child("Label", {0.0f, 3.0f, 0.0f}).AddComponent<engine::TextLabel>();
  machine.noMaterialSign = &sign;
  return machine;
}

/// A pay pad of `type` on its own object, with its price label.
inline UI_Button_Interactable& MakePad(engine::Scene& scene, const std::string& name,
                                       InteractiveObjectType type, engine::Transform* parent) {
  engine::GameObject& object = scene.CreateObject(name, parent);
  auto& pad = object.AddComponent<UI_Button_Interactable>();
  pad._objectType = type;
  pad.priceDisplayText =
      &scene.CreateObject("Price", &object.transform()).AddComponent<engine::TextLabel>();
  return pad;
}

/// A production floor made on `saved` (a store's data, as the next start finds it): machines 0
/// to 2, built for 120, 40 and 150, each hidden until built, with its build pad, its upgrade pad,
/// particle and animator (trigger "Upgrade") on the machine; the wallet (1000 in a new save), the
/// player level, the sounds (clip 4 "upgrade"), the garbage supply and its truck (trigger "in"),
/// the sorting stand-in, analytics, and the tutorial when `withTutorial`.
struct ProductionFloor {
  static constexpr int kBuildPrices[] = {120, 40, 150};

  explicit ProductionFloor(const engine::PreferenceMap& saved = {}, bool withTutorial = false)
      : world(Options(saved)) {
    RegisterGameTypes(engine::TypeRegistry::Global());
    world.log().SetCapture(true);
    if (!Has(world.prefs(), SavedKeys::PlayerMoney))
      Save(world.prefs(), SavedKeys::PlayerMoney, 1000.0f);
    for (const char* clip : {"coin", "pickup", "handover", "unused", "upgrade"}) {
      world.audio().Add({clip, 0.25f, false});
    }
    if (withTutorial) tutorial = &binwright::testing::LoadTutorialAt(world, 0);
    world.scene().Load([&](engine::Scene& scene) {
      BuildServices(scene);
      engine::GameObject& managerObject = scene.CreateObject("Machines");
      std::vector<MachineData> machines;
      machines.reserve(3);
      for (int id = 0; id < 3; ++id) machines.push_back(BuildMachine(scene, id));
      manager = &managerObject.AddComponent<MachinesManager>();
      manager->machinesItem = std::move(machines);
      engine::GameObject& body = scene.CreateObject("Player");
      body.SetTag(kPlayerTag);
      body.transform().SetPosition({0.0f, 0.0f, -50.0f});
      playerBody = &body.AddComponent<engine::SphereCollider>();
    });
    truck->ResetTrigger("in");  // the truck's own first run at start
  }

  static engine::WorldOptions Options(const engine::PreferenceMap& saved) {
    engine::WorldOptions options = RecyclingWorld::Options();
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(saved);
    return options;
  }

  void BuildServices(engine::Scene& scene) {
    wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
    player = &scene.CreateObject("Level").AddComponent<PlayerData>();
    engine::GameObject& audioObject = scene.CreateObject("Audio");
    sounds = &audioObject.AddComponent<engine::AudioSource>();
    coins = &scene.CreateObject("Coins").AddComponent<engine::AudioSource>();
    coins->SetClip(engine::ClipRef("coin"));
    auto& audio = audioObject.AddComponent<AudioManager>();
    audio.playerSfxAudioSource = sounds;
    audio.coinSfxAudioSource = coins;
    for (const char* clip : {"coin", "pickup", "handover", "unused", "upgrade"}) {
      audio._audioClips.emplace_back(clip);
    }
    scene.CreateObject("Garbage").AddComponent<GarbageManager>();
    engine::GameObject& truckObject = scene.CreateObject("Truck");
    truck = &truckObject.AddComponent<engine::Animator>();
    truck->SetController(TriggerController("in"));
    truckObject.AddComponent<GarbageVehicle>();
    scene.CreateObject("Recycle").AddComponent<RecycleMachine>().boxPrefab =
        &RecyclingWorld::MakeBoxTemplate(scene);
    scene.CreateObject("Sorting").AddComponent<RecycleManager>();
    analytic = &scene.CreateObject("Analytics").AddComponent<Analytic>();
  }

  MachineData BuildMachine(engine::Scene& scene, int id) {
    MachineData data;
    data.ID = id;
    data.Price = kBuildPrices[id];
    MachineCrafting& crafting = MakeMachine(scene, id, static_cast<int>(ResourceList::PaperBox),
                                            {10.0f * static_cast<float>(id), 0.0f, 0.0f});
    engine::GameObject& object = crafting.gameObject();
    object.AddComponent<engine::Animator>().SetController(TriggerController("Upgrade"));
    data.MachineObject = &object;
    data.MachineCraftingComponent = &crafting;
    data._UIUpgradeComponent =
        &MakePad(scene, "UpgradePad", InteractiveObjectType::MachineUpgrade, &object.transform());
    data.UpgradeParticle =
        &scene.CreateObject("Particle", &object.transform()).AddComponent<engine::ParticleSystem>();
    data.UIButtonObject =
        &MakePad(scene, "BuildPad" + std::to_string(id), InteractiveObjectType::Machine, nullptr)
             .gameObject();
    object.SetActive(false);
    return data;
  }

  MachineData& Machine(int id) { return manager->machinesItem.at(static_cast<std::size_t>(id)); }
  UI_Button_Interactable& BuildPad(int id) {
    return *Machine(id).UIButtonObject->GetComponent<UI_Button_Interactable>();
  }
  UI_Button_Interactable& UpgradePad(int id) { return *Machine(id)._UIUpgradeComponent; }
  /// The player stands on `pad` for `steps` physics steps, then leaves.
  void Pay(UI_Button_Interactable& pad, int steps) {
    pad.OnTriggerEnter(*playerBody);
    for (int i = 0; i < steps; ++i) pad.Use();
    pad.OnTriggerExit(*playerBody);
  }
  /// Builds machine `id` through its pad: sixty steps pay it, the sixty-first completes it.
  void BuildThroughPad(int id) { Pay(BuildPad(id), 61); }
  /// The save as the next start finds it, once this frame's writes are committed.
  engine::PreferenceMap Saved() {
    world.Frame(world.time().fixedDeltaTime());
    return world.prefs().entries();
  }

  engine::World world;
  MachinesManager* manager = nullptr;
  Wallet* wallet = nullptr;
  PlayerData* player = nullptr;
  Analytic* analytic = nullptr;
  TutorialManager* tutorial = nullptr;
  engine::Animator* truck = nullptr;
  engine::AudioSource* sounds = nullptr;
  engine::AudioSource* coins = nullptr;
  engine::Collider* playerBody = nullptr;
};

}  // namespace game
