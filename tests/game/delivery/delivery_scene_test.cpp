/*
 * Loads two vehicle bays from JSON text and follows one of them through a whole order and into the
 * next, with animation, physics and delivery working together. The test first checks what loading
 * alone sets up: an order at place 0, its sign and list entry, and a locked place 1. It then gives
 * a motionless player three boxes for an order of two and lets time run. The spare box must be
 * refused by the first order and taken by the second, which shows that the vehicle's trigger meets
 * the player again on each arrival.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_backend.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/delivery/quest_manager.h"
#include "game/delivery/ui_task_item.h"
#include "game/delivery/vehicle_manager.h"
#include "game/delivery/vehicle_task.h"
#include "game/game_types.h"
#include "game/player/player_bag.h"
#include "game/progression/ui_button_interactable.h"
#include "game/recycling/box_factory.h"
#include "game/recycling/recycle_item.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// Two vehicle places as the yard's files will write them. The vehicle body (Car) carries the
// trigger volume tagged VehicleTask and is driven in and out by the place's animator bool "in",
// so a carrier standing in the bay meets the volume anew with every order.
constexpr const char* kBays = R"({
  "animation": {
    "clips": {
      "DriveIn": {"length": 1, "curves": {"Car": {"position": [[0, [0, 0, 8]], [1, [0, 0, 0]]]}}},
      "DriveOut": {"length": 1, "curves": {"Car": {"position": [[0, [0, 0, 0]], [1, [0, 0, 8]]]}}}
    },
    "controllers": {"Bay": {
      "parameters": {"in": false},
      "states": {"Away": {}, "Arriving": {"clip": "DriveIn"}, "Leaving": {"clip": "DriveOut"}},
      "default": "Away",
      "transitions": [
        {"from": "Away", "to": "Arriving", "when": ["in"]},
        {"from": "Leaving", "to": "Arriving", "when": ["in"]},
        {"from": "Arriving", "to": "Leaving", "when": ["!in"]}]}}
  },
  "templates": [
    {"name": "Product100"},
    {"name": "Box", "components": [
      {"type": "ScriptedAnimationPlayer", "enabled": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
      {"type": "RecycleItem", "boxWrapper": {"ref": "./Wrapper"},
       "innerObject": {"ref": "./Wrapper/Visual"},
       "scriptedAnimationPlayer": {"ref": ".", "component": "ScriptedAnimationPlayer"}}],
     "children": [{"name": "Wrapper", "children": [{"name": "Visual"}]}]},
    {"name": "OrderEntry", "components": [
      {"type": "UITaskItem", "icon": {"ref": "./Icon", "component": "Image"},
       "amountDisplayText": {"ref": "./Amount", "component": "TextLabel"}}],
     "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                  {"name": "Amount", "components": [{"type": "TextLabel"}]}]},
    {"name": "CoinBundle", "tag": "Coins", "components": [
      {"type": "SphereCollider", "isTrigger": true}, {"type": "CoinReward"}]},
    {"name": "Place", "components": [
      {"type": "Animator", "controller": "Bay"},
      {"type": "VehicleTask",
       "unlockUIObject": {"ref": "./Locked"}, "carInnerObject": {"ref": "./Car"},
       "carsMesh": [{"ref": "./Car/Van"}, {"ref": "./Car/Truck"}],
       "productIconImage": {"ref": "./Sign/Icon", "component": "Image"},
       "productValueDisplayText": {"ref": "./Sign/Amount", "component": "TextLabel"},
       "coinPoint": {"ref": "./Coins"}, "loadPoint": {"ref": "./Car/Load"},
       "_uiButtonInteractable": {"ref": "./Locked/Pad", "component": "UI_Button_Interactable"}}],
     "children": [
       {"name": "Locked", "children": [{"name": "Pad", "components": [
         {"type": "SphereCollider", "isTrigger": true},
         {"type": "UI_Button_Interactable", "_objectType": "Vehicle"},
         {"type": "UI_Button_Vehicle"}]}]},
       {"name": "Car", "active": false, "position": [0, 0, 8], "children": [
         {"name": "Van"}, {"name": "Truck"}, {"name": "Load", "position": [0, 1, 0]},
         {"name": "Trigger", "tag": "VehicleTask", "components": [
           {"type": "SphereCollider", "isTrigger": true, "radius": 1.5},
           {"type": "VehicleTrigger"}]}]},
       {"name": "Coins", "position": [2, 0, -2]},
       {"name": "Sign", "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                                     {"name": "Amount", "components": [{"type": "TextLabel"}]}]}]}
  ],
  "objects": [
    {"name": "Core", "components": [
      {"type": "Wallet"}, {"type": "MachinesManager"}, {"type": "RecycleManager"},
      {"type": "Analytic"},
      {"type": "ADSView", "adsPopupsWrapper": [null, null, null], "_isAdsActive": false},
      {"type": "ProductsDatabase", "productItems": [
        {"ID": 100, "ObjectPrefab": {"template": "Product100"}, "Price": 5}]},
      {"type": "RecycleMachine", "_warehousePlace": [null, null, null, null, null],
       "boxPrefab": {"template": "Box"}}]},
    {"name": "Machine0", "components": [
      {"type": "MachineCrafting", "ID": 0, "positionPoints": [null, null, null],
       "_machineTriggerID": {"ref": "./Trigger", "component": "MachineTriggerID"}}],
     "children": [{"name": "Trigger", "components": [{"type": "MachineTriggerID", "ID": 100}]}]},
    {"name": "Bays", "children": [
      {"instance": "Place", "name": "Place0", "set": {"VehicleTask.ID": 0}},
      {"instance": "Place", "name": "Place1", "position": [6, 0, 0],
       "set": {"VehicleTask.ID": 1, "VehicleTask.priceToUnlock": 200}}]},
    {"name": "Vehicles", "components": [{"type": "VehicleManager",
      "CoinsObjectPrefab": {"template": "CoinBundle"},
      "vehicles": [{"ref": "Bays/Place0", "component": "VehicleTask"},
                   {"ref": "Bays/Place1", "component": "VehicleTask"}]}]},
    {"name": "Orders", "components": [{"type": "QuestManager",
      "ProductSpriteOnCircle": ["paper", "plastic", "resin", "fabric", "metal",
                                "p5", "p6", "p7", "p8"],
      "UITaskItemParentTransform": {"ref": "Canvas/OrderList"},
      "UITaskItemPrefab": {"template": "OrderEntry"},
      "machineCrafting": [{"ref": "Machine0", "component": "MachineCrafting"},
                          null, null, null, null, null, null, null, null]}]},
    {"name": "Canvas", "children": [{"name": "OrderList"}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "SphereCollider", "radius": 0.3},
      {"type": "PlayerBag", "parentTransformForGarbageItems": {"ref": "./Stack"}}],
     "children": [{"name": "Stack"}]}
  ]
})";

TEST(DeliveryScene, BaysWrittenInSceneDataOrderAndAStandingCarrierLoadsEachOrderAsItDrivesIn) {
  // The scene names its components by type, and the references inside copied templates are
  // re-pointed through the registered fields, so this must come before loading.
  RegisterGameTypes(engine::TypeRegistry::Global());
  engine::WorldOptions options = binwright::testing::QuietWorld();
  // With the tutorial saved as finished, the first order is not cut to a single piece; the counts
  // below, starting with 2, depend on this.
  engine::PreferenceMap saved{{std::string(SavedKeys::Tutorial.name), 1}};
  options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(saved);
  engine::World world(std::move(options));
  std::string error;
  // A failed load has to stop the test here, because the lookups below dereference what they find
  // without checking.
  ASSERT_TRUE(engine::LoadScene(world, "bays.json", kBays, error)) << error;
  engine::Scene& scene = world.scene();
  // The path uses the name given to the instance, Place0, and not the template's name, Place.
  VehicleTask& vehicle = *scene.Find("Bays/Place0")->GetComponent<VehicleTask>();
  const VehicleTask& locked = *scene.Find("Bays/Place1")->GetComponent<VehicleTask>();
  // No frame has run yet, so loading alone must have opened place 0 and given it an order.
  EXPECT_EQ(vehicle.GetState(), VehicleTask::State::Ordering);
  EXPECT_EQ(vehicle.ProductValue, 2);
  // Machine 0 is the one crafting machine in the list and its trigger names product 100, so the
  // order is for that product and shows the first icon.
  EXPECT_EQ(vehicle.productIconImage->sprite, "paper");
  EXPECT_EQ(scene.Find("Bays/Place0/Sign/Amount")->GetComponent<engine::TextLabel>()->text, "2");
  EXPECT_EQ(locked.GetState(), VehicleTask::State::Locked);
  // The 200 is set on the Place1 instance as the vehicle's `priceToUnlock`; finding it on the pad
  // shows that the vehicle passed its price on.
  EXPECT_EQ(scene.Find("Bays/Place1/Locked/Pad")->GetComponent<UI_Button_Interactable>()->_price,
            200.0f);
  engine::Transform& list = scene.Find("Canvas/OrderList")->transform();
  // Place 1 is locked and adds no entry, so the single entry belongs to place 0. The check is
  // fatal because the next line takes child 0.
  ASSERT_EQ(list.childCount(), 1u);
  const UITaskItem& entry = *list.GetChild(0)->gameObject().GetComponent<UITaskItem>();
  // Comparing addresses catches an icon that still points into the OrderEntry template, which a
  // check of the sprite alone could miss.
  EXPECT_EQ(&entry.icon->gameObject().transform().parent()->gameObject(),
            &list.GetChild(0)->gameObject())
      << "the entry's references point into the entry";
  EXPECT_EQ(entry.icon->sprite, "paper");
  EXPECT_EQ(entry.amountDisplayText->text, "2");

  PlayerBag& bag = *scene.Find("Player")->GetComponent<PlayerBag>();
  // The car starts 8 units from the player and its trigger touches him when the centres are 1.8
  // apart (1.5 + 0.3), so after one frame there is still time to fill the bag before it arrives.
  world.Frame(0.02f);
  // One box more than the order of two, so that one is left to wait for the next order. Product
  // 100 matches the order.
  for (int i = 0; i < 3; ++i) bag.AddRecycleItem(*MakeBox(world, 100, "test"));
  // 2 s comes to about 100 frames of 0.02 s. Adding floats can shift the count by a frame, so the
  // waits leave a margin and do not aim at an exact moment.
  const auto stepFor = [&world](float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f) world.Frame(0.02f);
  };
  // Driving in takes 1 s, which leaves about another second for handing over the boxes.
  stepFor(2.0f);  // drives in over the carrier, who hands over two and is refused the third
  EXPECT_EQ(vehicle.GetState(), VehicleTask::State::Finishing);
  // Three boxes less the two delivered.
  EXPECT_EQ(bag.recycleItem.size(), 1u);
  // The wait has to cover the payment, 1 s of driving out, 1 s of driving in and the handover. The
  // player is never moved, so the second handover comes from the vehicle's movement alone.
  stepFor(6.0f);  // pays, drives out, comes back with the next order and meets the carrier again
  // Still ordering after taking a box, so the second order must ask for more than one piece.
  EXPECT_EQ(vehicle.GetState(), VehicleTask::State::Ordering);
  EXPECT_TRUE(bag.recycleItem.empty()) << "the waiting box went into the new order";
  // Written relative to `ProductValue`, because the size of the second order is not fixed here.
  EXPECT_EQ(vehicle.RemainingValue(), vehicle.ProductValue - 1);
  // One finished order leaves one bundle. It stays on the ground because this player has no
  // PlayerInteractive to pick it up, and the count shows that the CoinBundle template itself is
  // not found by tag.
  EXPECT_EQ(scene.FindGameObjectsWithTag("Coins").size(), 1u);
}

}  // namespace
}  // namespace game
