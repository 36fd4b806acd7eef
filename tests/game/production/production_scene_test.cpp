/*
 * Loads a one-machine floor from JSON text instead of building it in code, which exercises the
 * field names, the enum names and the object references that scene files rely on. The test then
 * checks what start-up derived from those fields and buys the machine through the type registry,
 * by method name, rather than by a direct C++ call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/game_types.h"
#include "game/monetisation/analytic.h"
#include "game/production/machine_crafting.h"
#include "game/production/machine_trigger_id.h"
#include "game/production/machines_manager.h"
#include "game/recycling/recycle_manager.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// One machine as the yard's files will write it: every field the production floor reads.
constexpr const char* kFloor = R"({
  "objects": [
    {"name": "Sorting", "components": [{"type": "RecycleManager"}, {"type": "Analytic"}]},
    {"name": "BuildPad", "components": [
      {"type": "UI_Button_Interactable", "_objectType": "Machine",
       "priceDisplayText": {"ref": "./Price", "component": "TextLabel"}}],
     "children": [{"name": "Price", "components": [{"type": "TextLabel"}]}]},
    {"name": "Machine", "active": false, "components": [
      {"type": "BoxCollider", "isTrigger": true},
      {"type": "MachineCrafting", "ID": 0, "NecessaryResource": 0,
       "positionPoints": [{"ref": "./Start"}, {"ref": "./End"}, {"ref": "./Pile"}],
       "_warehousePlace": null,
       "conveyorMoveMesh": {"ref": "./Belt", "component": "MeshRenderer"},
       "_machineTriggerID": {"ref": "./Trigger", "component": "MachineTriggerID"},
       "levelDisplayText": {"ref": "./Label", "component": "TextLabel"},
       "noMaterialSign": {"ref": "./Sign"}}],
     "children": [
       {"name": "Start"}, {"name": "End"}, {"name": "Pile"},
       {"name": "Belt", "components": [{"type": "MeshRenderer"}]},
       {"name": "Trigger", "components": [{"type": "MachineTriggerID", "ID": 100}]},
       {"name": "Label", "components": [{"type": "TextLabel"}]},
       {"name": "Sign", "active": false},
       {"name": "UpgradePad", "components": [
         {"type": "UI_Button_Interactable", "_objectType": "MachineUpgrade"}]},
       {"name": "Particle", "components": [{"type": "ParticleSystem"}]}]},
    {"name": "Machines", "components": [{"type": "MachinesManager", "machinesItem": [
      {"ID": 0, "UIButtonObject": {"ref": "BuildPad"}, "MachineObject": {"ref": "Machine"},
       "MachineCraftingComponent": {"ref": "Machine", "component": "MachineCrafting"},
       "_UIUpgradeComponent": {"ref": "Machine/UpgradePad", "component": "UI_Button_Interactable"},
       "UpgradeParticle": {"ref": "Machine/Particle", "component": "ParticleSystem"},
       "Price": 10}]}]}
  ]
})";

TEST(ProductionScene, AFloorWrittenInSceneDataLoadsWithItsFieldsAndReferences) {
  // The JSON names its components by type string, so the types must be registered before the scene
  // is loaded.
  RegisterGameTypes(engine::TypeRegistry::Global());
  engine::World world(binwright::testing::QuietWorld());
  std::string error;
  // Fatal on failure, since the lines below dereference the objects they look up.
  ASSERT_TRUE(engine::LoadScene(world, "floor.json", kFloor, error)) << error;
  engine::Scene& scene = world.scene();
  const MachinesManager& manager = *scene.Find("Machines")->GetComponent<MachinesManager>();
  ASSERT_EQ(manager.machinesItem.size(), 1u);
  const MachineData& machine = manager.machinesItem[0];
  EXPECT_EQ(machine.MachineCraftingComponent->positionPoints.size(), 3u);
  EXPECT_EQ(machine.MachineCraftingComponent->_machineTriggerID->ID, 100);
  // The data gives this label no text: it is filled from level 0 at load, although the machine
  // object is still inactive.
  EXPECT_EQ(machine.MachineCraftingComponent->levelDisplayText->text, "lvl 1");
  // This 10 is the Price field of the machine entry, written to the label that the pad refers to.
  EXPECT_EQ(scene.Find("BuildPad/Price")->GetComponent<engine::TextLabel>()->text, "10");
  // This 10 comes from the upgrade price table, not from Price; the two merely have the same value
  // here.
  EXPECT_FLOAT_EQ(machine._UIUpgradeComponent->_price, 10.0f);
  EXPECT_NE(ComponentsManager::RecycleManager(), nullptr);
  EXPECT_NE(ComponentsManager::Analytic(), nullptr);

  const engine::MethodInfo* buy =
      engine::TypeRegistry::Global().Find("MachinesManager")->FindMethod("Buy");
  ASSERT_NE(buy, nullptr);
  std::string callError;
  // Arguments travel as a list of JSON values, here the machine id 0. The component is looked up
  // again because `manager` is a const reference and Buy changes the object; the checks below
  // judge the call by its effects.
  buy->invoke(*scene.Find("Machines")->GetComponent<MachinesManager>(), {nlohmann::json(0)},
              callError);
  EXPECT_TRUE(scene.Find("Machine")->activeSelf());
  // Index 0 plus one.
  EXPECT_EQ(manager.GetLevel(), 1);
}

}  // namespace
}  // namespace game
