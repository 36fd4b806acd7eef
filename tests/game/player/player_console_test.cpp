/*
 * Checks the compass entry of the console's state, in a world where a tagged player's bag holds
 * the compass.
 */
#include "game/player/player_console.h"

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "game/core/tags.h"
#include "game/player/compass_controller.h"
#include "game/player/compass_manager.h"
#include "game/player/player_bag.h"
#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

TEST(PlayerConsole, StateSaysWhereTheCompassPointsAndWhetherItsArrowShows) {
  PlayerWorld floor;
  CompassController* compass = nullptr;
  floor.world.scene().Load([&](engine::Scene& scene) {
    engine::GameObject& garbage = scene.CreateObject("Garbage");
    // The first target comes from this point; the test itself never sets the garbage as one.
    scene.CreateObject("Points").AddComponent<CompassManager>().GarbagePoint = &garbage;
    engine::GameObject& player = scene.CreateObject("Player");
    player.SetTag(std::string(kPlayerTag));
    engine::GameObject& pivot = scene.CreateObject("Compass", &player.transform());
    compass = &pivot.AddComponent<CompassController>();
    compass->arrow = &scene.CreateObject("Arrow", &pivot.transform());
    player.AddComponent<PlayerBag>().compassController = compass;
  });
  engine::Console console(floor.world);
  AddPlayerConsole(console);
  floor.StepFor(0.02f);
  EXPECT_EQ(console.State()["compass"],
            nlohmann::ordered_json::parse(R"({"target": "Garbage", "shown": true})"));
  // Without a target the entry keeps both keys, and the name becomes a JSON null. The frame in
  // between lets the compass hide its arrow before the state is read.
  compass->SetTarget(nullptr);
  floor.StepFor(0.02f);
  EXPECT_EQ(console.State()["compass"],
            nlohmann::ordered_json::parse(R"({"target": null, "shown": false})"));
}

}  // namespace
}  // namespace game
