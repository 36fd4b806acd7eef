/*
 * Builds two upgrades and one extra module, then checks that the console's state reports them as
 * JSON.
 */
#include "game/recycling/recycling_console.h"

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "tests/game/recycling/sorting_fixture.h"

namespace game {
namespace {

TEST(RecyclingConsole, StateListsTheModulesAndTheRecycleMachinesLevelAndPace) {
  SortingYard yard;
  engine::Console console(yard.world);
  AddRecyclingConsole(console);
  yard.manager->Buy(3);
  // Advertisement upgrades need no money; two of them give level 2 and a timer of 3.3 - 2 × 0.1 =
  // 3.1.
  yard.manager->AdsUpgrade();
  yard.manager->AdsUpgrade();

  const nlohmann::ordered_json state = console.State();
  EXPECT_EQ(state["modules"], nlohmann::ordered_json::parse(R"([
    {"id": 0, "built": true}, {"id": 1, "built": false}, {"id": 2, "built": false},
    {"id": 3, "built": true}, {"id": 4, "built": false}])"));
  EXPECT_EQ(state["recycleLevel"], 2);
  EXPECT_EQ(state["recycleTimer"].dump(), "3.1") << "the float's shortest decimal";
}

}  // namespace
}  // namespace game
