/*
 * Checks the list of workers that AddWorkersConsole adds to the console's state: one entry per
 * worker on offer, hired or not, and no change at all where the scene has no workers.
 */
#include "game/workers/workers_console.h"

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "game/player/player_bag.h"
#include "game/workers/ai_character.h"
#include "tests/game/workers/hiring_fixture.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

TEST(WorkersConsole, StateListsEveryWorkerOnOfferWithWhereItIsAndWhatItCarries) {
  HiringYard yard;
  engine::GameObject& npc = *yard.manager->workerItems[1].NPCObject;
  npc.transform().SetPosition({1.5f, 0.0f, -0.1f});
  npc.AddComponent<AICharacter>().ID = AICharacter::kProductRole;
  npc.AddComponent<PlayerBag>();
  yard.manager->BuyWorker(1);
  yard.StepFor(0.02f);
  engine::Console console(yard.world);
  AddWorkersConsole(console);
  // Workers 0 and 2 were given no AICharacter, hence role -1, and were never moved from the
  // origin. An ordered_json compares its keys in order, so reordering the fields fails this too.
  EXPECT_EQ(console.State()["workers"], nlohmann::ordered_json::parse(R"([
    {"hireId": 0, "role": -1, "active": false, "x": 0.0, "z": 0.0, "carrying": 0, "step": 0},
    {"hireId": 1, "role": 2, "active": true, "x": 1.5, "z": -0.1, "carrying": 0, "step": 0},
    {"hireId": 2, "role": -1, "active": false, "x": 0.0, "z": 0.0, "carrying": 0, "step": 0}])"));
}

TEST(WorkersConsole, ASceneWithoutWorkersAddsNothing) {
  engine::World world(binwright::testing::QuietWorld());
  engine::Console console(world);
  const nlohmann::ordered_json before = console.State();
  AddWorkersConsole(console);
  EXPECT_EQ(console.State(), before);
}

}  // namespace
}  // namespace game
