/*
 * Loads scenes with a "navigation" section and checks that the settings reach the world's grid and
 * the agent's values reach its component, and that a bad section fails the load with a message
 * naming the key. The first test also asks the grid about two colliders, to show that the layer
 * list decides what blocks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/quiet_world.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

using binwright::testing::QuietWorld;

TEST(NavigationScene, SceneFilesSetTheGridAndTheAgents) {
  World world(QuietWorld());
  std::string error;
  // "navigation" names a layer that "physics" declares further down, so the names have to be
  // resolved against the declared layers whatever the order in the text.
  ASSERT_TRUE(LoadScene(world, "yard.json", R"({
    "navigation": {"min": [-10, -10], "max": [10, 10], "cellSize": 0.25, "agentRadius": 0.3,
                   "obstacleLayers": ["Walls"]},
    "physics": {"layers": ["Default", "Walls"]},
    "objects": [
      {"name": "Crate", "position": [-5, 0.5, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Wall", "layer": "Walls", "position": [5, 0.5, 0], "components": [
        {"type": "BoxCollider"}]},
      {"name": "Worker", "components": [
        {"type": "NavMeshAgent", "speed": 3.2, "stoppingDistance": 0.5}]}
    ]})",
                        error))
      << error;
  NavigationGrid& grid = world.navigation();
  EXPECT_EQ(grid.settings().cellSize, 0.25f);
  EXPECT_EQ(grid.settings().agentRadius, 0.3f);
  // Layers are numbered in the order listed, Default 0 and Walls 1, so the mask has bit 1 set.
  EXPECT_EQ(grid.settings().obstacleLayers, 1u << 1);
  EXPECT_TRUE(grid.IsWalkable({-5, 0, 0})) << "a crate on a layer that does not block";
  EXPECT_FALSE(grid.IsWalkable({5, 0, 0}));
  // 20 units from -10 to 10 in cells of 0.25 make 80.
  EXPECT_EQ(grid.width(), 80);

  const auto* agent = world.scene().Find("Worker")->GetComponent<NavMeshAgent>();
  EXPECT_EQ(agent->speed(), 3.2f);
  EXPECT_EQ(agent->stoppingDistance(), 0.5f);
}

TEST(NavigationScene, BadNavigationSectionsFailTheLoad) {
  struct Case {
    const char* scene;
    const char* message;
  };
  // The corners in the second row share x = 0 and enclose no area. The last row shows that an
  // unknown key is refused, not skipped.
  const Case cases[] = {
      {R"({"navigation": {"cellSize": 0}})", "navigation.cellSize: expected a number above 0"},
      {R"({"navigation": {"min": [0, 0], "max": [0, 5]}})", "navigation.max: expected corners"},
      {R"({"navigation": {"obstacleLayers": ["Ghosts"]}})",
       "navigation.obstacleLayers: no layer is named \"Ghosts\""},
      {R"({"navigation": {"radius": 1}})", "navigation.radius: unknown key"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so the settings checked below can't come from an earlier load.
    World world(QuietWorld());
    std::string error;
    EXPECT_FALSE(LoadScene(world, "yard.json", c.scene, error)) << c.scene;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.scene;
    // After the failed load the grid still has its default cell size.
    EXPECT_EQ(world.navigation().settings().cellSize, NavigationSettings().cellSize);
  }
}

}  // namespace
}  // namespace engine
