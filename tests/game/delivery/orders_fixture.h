#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_backend.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/products_database.h"
#include "game/core/resource_list.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/quest_manager.h"
#include "game/delivery/ui_task_item.h"
#include "game/delivery/vehicle_manager.h"
#include "game/delivery/vehicle_task.h"
#include "game/delivery/vehicle_trigger.h"
#include "game/game_types.h"
#include "game/monetisation/ads_view.h"
#include "game/monetisation/analytic.h"
#include "game/player/carrier_contract.h"
#include "game/production/machine_crafting.h"
#include "game/production/machine_trigger_id.h"
#include "game/production/machines_manager.h"
#include "game/progression/interactive_object_type.h"
#include "game/progression/ui_button_interactable.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/recycle_manager.h"
#include "tests/game/delivery/delivery_fixture.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {

/// How an `OrdersYard` starts.
struct YardSetup {
  /// The store as this start finds it.
  engine::PreferenceMap saved = {};
  /// Vehicle places 0 .. places - 1, place k priced `kPlacePrice` x k.
  int places = 2;
  /// Crafting machines built, unless `saved` says; 1 makes every order one for machine 0.
  int machinesLevel = 1;
  /// "Tutorial" saved, so that first orders are not single-piece.
  bool tutorialFinished = true;
  /// The advertisement view's tutorial gate.
  bool gateOn = false;
};

/// The delivery bays of a yard: the catalogue (product 100 at 5 coins, 200 at 10) and the recycle
/// machine's box template, nine crafting machines with their product triggers, the machines
/// manager (level from the save), the sorting stand-in, analytics, the gate, the order generator
/// with its icons "icon0" .. "icon8", its order list and entry template, and the vehicle manager
/// with its coin bundle template and its places. Each place is Place<k> with an animator (bool
/// "in"), Locked (its pad, Pad), Car (the body: looks LookA and LookB, the trigger volume Trigger
/// tagged VehicleTask, the load point Load), Coins at (2 k, 0, 3), and its sign Sign/Icon and
/// Sign/Label. The vehicles come before the order generator in the scene, so nothing but their
/// start order puts it first. A player body stands far off; the wallet holds 10000.
struct OrdersYard {
  static constexpr int kPlacePrice = 600;
  static constexpr int kMachines = 9;

  explicit OrdersYard(YardSetup setup = {}) : world(Options(setup)) {
    RegisterGameTypes(engine::TypeRegistry::Global());
    world.log().SetCapture(true);
    world.scene().Load([&](engine::Scene& scene) {
      BuildCatalogue(scene);
      wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
      BuildManagers(scene, setup.gateOn);
      BuildVehicles(scene, setup.places);
      BuildQuest(scene);
      engine::GameObject& body = scene.CreateObject("Player");
      body.SetTag(kPlayerTag);
      body.transform().SetPosition({0.0f, 0.0f, -50.0f});
      playerBody = &body.AddComponent<engine::SphereCollider>();
    });
  }

  static engine::WorldOptions Options(const YardSetup& setup) {
    engine::PreferenceMap saved = setup.saved;
    const std::string level(SavedKeys::MachineManagerLevel.name);
    if (!saved.contains(level)) saved[level] = setup.machinesLevel;
    if (setup.tutorialFinished) saved[std::string(SavedKeys::Tutorial.name)] = 1;
    const std::string money(SavedKeys::PlayerMoney.name);
    if (!saved.contains(money)) saved[money] = 10000.0f;
    engine::WorldOptions options = RecyclingWorld::Options();
    options.seed = 11;
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(saved);
    return options;
  }

  void BuildCatalogue(engine::Scene& scene) {
    auto& catalogue = scene.CreateObject("Catalogue").AddComponent<ProductsDatabase>();
    for (const int product : {100, 200}) {
      engine::GameObject& look = scene.CreateTemplate("Product" + std::to_string(product));
      look.AddComponent<engine::MeshRenderer>();
      catalogue.productItems.push_back({product, &look, product / 20});
    }
    scene.CreateObject("Recycle").AddComponent<RecycleMachine>().boxPrefab =
        &RecyclingWorld::MakeBoxTemplate(scene);
  }

  void BuildManagers(engine::Scene& scene, bool gateOn) {
    scene.CreateObject("Machines").AddComponent<MachinesManager>();
    scene.CreateObject("Sorting").AddComponent<RecycleManager>();
    analytic = &scene.CreateObject("Analytics").AddComponent<Analytic>();
    gate = &scene.CreateObject("AdsView").AddComponent<ADSView>();
    gate->_isAdsActive = gateOn;
    for (int index = 0; index < kMachines; ++index) {
      engine::GameObject& object = scene.CreateObject("Crafting" + std::to_string(index));
      auto& crafting = object.AddComponent<MachineCrafting>();
      crafting.ID = index;
      auto& trigger =
          scene.CreateObject("Trigger", &object.transform()).AddComponent<MachineTriggerID>();
      trigger.ID = ProductIdOf(index);
      crafting._machineTriggerID = &trigger;
      machines.emplace_back(&crafting);
    }
  }

  void BuildQuest(engine::Scene& scene) {
    quest = &scene.CreateObject("Quest").AddComponent<QuestManager>();
    for (int index = 0; index < kMachines; ++index) {
      quest->ProductSpriteOnCircle.push_back("icon" + std::to_string(index));
    }
    orderList = &scene.CreateObject("OrderList");
    engine::GameObject& entry = scene.CreateTemplate("OrderEntry");
    auto& item = entry.AddComponent<UITaskItem>();
    item.icon = &scene.CreateObject("Icon", &entry.transform()).AddComponent<engine::Image>();
    item.amountDisplayText =
        &scene.CreateObject("Amount", &entry.transform()).AddComponent<engine::TextLabel>();
    quest->UITaskItemParentTransform = orderList;
    quest->UITaskItemPrefab = &entry;
    quest->machineCrafting = machines;
  }

  void BuildVehicles(engine::Scene& scene, int places) {
    engine::GameObject& bundle = scene.CreateTemplate("CoinBundle");
    bundle.SetTag(kCoinsTag);
    bundle.AddComponent<engine::SphereCollider>().SetTrigger(true);
    bundle.AddComponent<CoinReward>();
    manager = &scene.CreateObject("Vehicles").AddComponent<VehicleManager>();
    manager->CoinsObjectPrefab = &bundle;
    for (int id = 0; id < places; ++id) manager->vehicles.emplace_back(&BuildPlace(scene, id));
  }

  VehicleTask& BuildPlace(engine::Scene& scene, int id) {
    engine::GameObject& place = scene.CreateObject("Place" + std::to_string(id));
    place.transform().SetPosition({10.0f * static_cast<float>(id), 0.0f, 20.0f});
    place.AddComponent<engine::Animator>().SetController(BoolController(VehicleTask::kInParameter));
    const auto child = [&](const char* name, engine::GameObject& parent) -> engine::GameObject& {
      return scene.CreateObject(name, &parent.transform());
    };
    engine::GameObject& locked = child("Locked", place);
    engine::GameObject& car = child("Car", place);
    car.SetActive(false);
    engine::GameObject& trigger = child("Trigger", car);
    trigger.SetTag(VehicleReceiver::kLoadingTag);
    auto& volume = trigger.AddComponent<engine::SphereCollider>();
    volume.SetTrigger(true);
    volume.SetRadius(1.5f);
    trigger.AddComponent<VehicleTrigger>();
    engine::GameObject& coins = child("Coins", place);
    coins.transform().SetPosition({2.0f * static_cast<float>(id), 0.0f, 3.0f});
    engine::GameObject& sign = child("Sign", place);

    auto& vehicle = place.AddComponent<VehicleTask>();
    vehicle.ID = id;
    vehicle.priceToUnlock = kPlacePrice * id;
    vehicle.unlockUIObject = &locked;
    vehicle.carInnerObject = &car;
    vehicle.carsMesh = {&child("LookA", car), &child("LookB", car)};
    vehicle.loadPoint = &child("Load", car);
    vehicle.coinPoint = &coins;
    vehicle.productIconImage = &child("Icon", sign).AddComponent<engine::Image>();
    vehicle.productValueDisplayText = &child("Label", sign).AddComponent<engine::TextLabel>();
    UI_Button_Interactable& pad = child("Pad", locked).AddComponent<UI_Button_Interactable>();
    pad._objectType = InteractiveObjectType::Vehicle;
    pad.priceDisplayText = &child("Price", pad.gameObject()).AddComponent<engine::TextLabel>();
    vehicle._uiButtonInteractable = &pad;
    return vehicle;
  }

  VehicleTask& Vehicle(int id) { return *manager->vehicles.at(static_cast<std::size_t>(id)); }
  UI_Button_Interactable& Pad(int id) { return *Vehicle(id)._uiButtonInteractable; }
  /// The player stands on `pad` for `steps` physics steps, then leaves.
  void Pay(UI_Button_Interactable& pad, int steps) {
    pad.OnTriggerEnter(*playerBody);
    for (int i = 0; i < steps; ++i) pad.Use();
    pad.OnTriggerExit(*playerBody);
  }
  /// Delivers `pieces` to vehicle `id`, as a carrier does: one AddItem each; the last result.
  int Deliver(int id, int pieces) {
    int left = 0;
    for (int i = 0; i < pieces; ++i) left = Vehicle(id).AddItem();
    return left;
  }
  /// The coin bundles lying, in scene order.
  std::vector<CoinReward*> Bundles() {
    std::vector<CoinReward*> bundles;
    for (engine::GameObject* object : world.scene().FindGameObjectsWithTag(kCoinsTag)) {
      bundles.push_back(object->GetComponent<CoinReward>());
    }
    return bundles;
  }
  /// The order entries listed.
  std::size_t Entries() const { return orderList->transform().childCount(); }
  bool In(int id) { return Vehicle(id).GetComponent<engine::Animator>()->GetBool("in"); }
  /// Frames of one fixed step each, `seconds` in all.
  void StepFor(float seconds) {
    const float step = world.time().fixedDeltaTime();
    for (float t = 0.0f; t < seconds - step * 0.5f; t += step) world.Frame(step);
  }
  /// The save as the next start finds it, once this frame's writes are committed.
  engine::PreferenceMap Saved() {
    world.Frame(world.time().fixedDeltaTime());
    return world.prefs().entries();
  }
  bool Logged(std::string_view part) { return world.log().Contains(part); }

  engine::World world;
  Wallet* wallet = nullptr;
  Analytic* analytic = nullptr;
  ADSView* gate = nullptr;
  QuestManager* quest = nullptr;
  VehicleManager* manager = nullptr;
  engine::GameObject* orderList = nullptr;
  std::vector<engine::Ref<MachineCrafting>> machines;
  engine::Collider* playerBody = nullptr;
};

}  // namespace game
