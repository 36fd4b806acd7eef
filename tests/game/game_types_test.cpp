/*
 * Loads a small yard scene from JSON and checks that the registered game types receive their
 * fields and work together. Registration comes first, then the load, then the labels are read, and
 * last a wallet method is called through the registry to see its effect reach two separate
 * displays.
 */
#include "game/game_types.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "game/core/game_ui.h"
#include "game/core/player_data.h"
#include "game/core/products_database.h"
#include "game/core/user_data_ui.h"
#include "game/core/wallet.h"

namespace game {
namespace {

TEST(GameTypes, AYardSceneWithTheCoreComponentsLoadsWithTheirFields) {
  // Has to come before LoadScene, which looks up each component's "type" name among the registered
  // types.
  RegisterGameTypes(engine::TypeRegistry::Global());
  engine::WorldOptions options;
  options.logSink = [](engine::Log::Level, std::string_view) {};
  engine::World world(std::move(options));
  std::string error;
  // References are paths with a component name, and some point at the very object that holds them,
  // as Canvas/Level does, so they can only be resolved once the objects and components exist.
  ASSERT_TRUE(engine::LoadScene(world, "yard.json", R"({
    "templates": [{"name": "PaperProduct"}],
    "objects": [
      {"name": "Core", "components": [
        {"type": "Wallet"}, {"type": "SystemManager"}, {"type": "MenuUI"},
        {"type": "ProductsDatabase", "productItems": [
          {"ID": 100, "ObjectPrefab": {"template": "PaperProduct"}, "Price": 5}]}]},
      {"name": "Canvas", "children": [
        {"name": "Level", "components": [{"type": "TextLabel"},
          {"type": "PlayerData", "levelDisplayText": {"ref": "Canvas/Level", "component": "TextLabel"}}]},
        {"name": "Money", "components": [{"type": "TextLabel"}]},
        {"name": "Map", "components": [{"type": "Slider"}]},
        {"name": "Whole", "components": [{"type": "TextLabel"},
          {"type": "UserDataUI", "moneyDisplayText": {"ref": "Canvas/Whole", "component": "TextLabel"}}]},
        {"name": "Splash"}
      ], "components": [{"type": "GameUI",
        "_moneyDisplayText": {"ref": "Canvas/Money", "component": "TextLabel"},
        "mapMoneyProgressSlider": {"ref": "Canvas/Map", "component": "Slider"},
        "splashScreenLoading": {"ref": "Canvas/Splash"}}]}
    ]
  })",
                                error))
      << error;
  engine::Scene& scene = world.scene();
  // The wallet entry sets no amount, so 20 is the money a new wallet starts with.
  EXPECT_EQ(scene.Find("Canvas/Money")->GetComponent<engine::TextLabel>()->text, "20");
  EXPECT_EQ(scene.Find("Canvas/Level")->GetComponent<engine::TextLabel>()->text, "Level 1");
  EXPECT_EQ(scene.Find("Core")->GetComponent<ProductsDatabase>()->GetProductPrice(100), 5);

  // Buttons and the console call methods by name.
  const engine::ComponentTypeInfo* wallet = engine::TypeRegistry::Global().Find("Wallet");
  ASSERT_NE(wallet, nullptr);
  const engine::MethodInfo* add = wallet->FindMethod("AddMoney");
  ASSERT_NE(add, nullptr);
  std::string callError;
  // Arguments travel as JSON values. The wallet goes from 20 to 20 + 1480 = 1500, which GameUI's
  // label shortens to "1.5K" and UserDataUI's label shows in full.
  add->invoke(*scene.Find("Core")->GetComponent<Wallet>(), {nlohmann::json(1480)}, callError);
  EXPECT_EQ(scene.Find("Canvas/Money")->GetComponent<engine::TextLabel>()->text, "1.5K");
  EXPECT_EQ(scene.Find("Canvas/Whole")->GetComponent<engine::TextLabel>()->text, "1500");
}

}  // namespace
}  // namespace game
