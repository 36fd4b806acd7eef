/*
 * Exercises the floor arrows that lead the player to a target, first as a controller with two legs
 * loaded from scene JSON, then as single generators driven directly. A test gives the controller a
 * destination, runs a world frame so that the legs are placed, and reads back the transforms, the
 * renderers' switches and the mesh data. Positions are compared on the floor as (x, z), because an
 * arrow's height does not come from the points it joins. The log is captured in all tests that run
 * arrows, so that silence can be demanded as well as a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "game/game_types.h"
#include "game/progression/mesh_arrow_generator.h"
#include "game/progression/mesh_arrows_controller.h"
#include "game/progression/progression_console.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// The guide arrows as the yard holds them: a lifted parent, so that the arrows' height of -0.3
// lies just above the floor, with the two legs below it, hidden until the tutorial points them.
constexpr const char* kArrowsScene = R"({
  "objects": [
    {"name": "Player", "position": [0, 0, 5]},
    {"name": "Door", "position": [1, 0, 10]},
    {"name": "Target", "position": [2, 0, 20]},
    {"name": "Arrows", "position": [0, 0.33, 0],
     "components": [{"type": "MeshArrowsController",
       "doorArrow": {"ref": "./DoorArrow", "component": "MeshArrowGenerator"},
       "mainArrow": {"ref": "./MainArrow", "component": "MeshArrowGenerator"},
       "doorTransform": {"ref": "Door"}, "playerTransform": {"ref": "Player"}}],
     "children": [
       {"name": "DoorArrow", "components": [
         {"type": "MeshFilter"},
         {"type": "MeshRenderer", "enabled": false,
          "material": {"color": "#ffd23a", "texture": "chevron"}},
         {"type": "MeshArrowGenerator"}]},
       {"name": "MainArrow", "components": [
         {"type": "MeshFilter"},
         {"type": "MeshRenderer", "enabled": false,
          "material": {"color": "#ffd23a", "texture": "chevron"}},
         {"type": "MeshArrowGenerator"}]}]}
  ]
})";

// Slack for positions that have passed through a rotation, a scale and the parent's offset. It
// stays far below the smallest value it is used on, the arrow's world height of 0.03.
constexpr float kArrowTolerance = 1e-4f;

// Loads the yard into a fresh world for each test and looks up the objects by path. When the load
// fails the pointers stay null, so a test must assert `loaded` before it touches them.
struct ArrowsTest : ::testing::Test {
  ArrowsTest() : world(binwright::testing::QuietWorld()) {
    // The loader resolves the component names in the JSON through this registry, so the game's
    // types have to be in it before LoadScene runs.
    RegisterGameTypes(engine::TypeRegistry::Global());
    // Capture starts before the load, so the tests that expect an empty log cover the loading too.
    world.log().SetCapture(true);
    std::string error;
    loaded = engine::LoadScene(world, "arrows.json", kArrowsScene, error);
    EXPECT_TRUE(loaded) << error;
    // ASSERT macros cannot be used in a constructor, so the failure is recorded above and the
    // lookups, which would go through null, are skipped.
    if (!loaded) return;
    engine::Scene& scene = world.scene();
    player = scene.Find("Player");
    door = scene.Find("Door");
    target = scene.Find("Target");
    arrows = scene.Find("Arrows")->GetComponent<MeshArrowsController>();
    doorArrow = scene.Find("Arrows/DoorArrow")->GetComponent<MeshArrowGenerator>();
    mainArrow = scene.Find("Arrows/MainArrow")->GetComponent<MeshArrowGenerator>();
  }

  // Reads the renderer itself and not the arrow's own idea of its visibility, since the two can
  // differ until the first change.
  static bool Shown(const MeshArrowGenerator& arrow) {
    return arrow.gameObject().GetComponent<engine::MeshRenderer>()->enabled();
  }
  /// The arrow's tail and head on the floor, as (x, z).
  static glm::vec2 Tail(const MeshArrowGenerator& arrow) {
    // The quad starts at local z = 0, so the object's own position is the tail.
    const glm::vec3 at = arrow.transform().position();
    return {at.x, at.z};
  }
  static glm::vec2 Head(const MeshArrowGenerator& arrow) {
    // The quad ends at local z = 1, so this point carries both the rotation and the length held in
    // the z scale: a tail at z = 2 with scale 3 gives a head at z = 5.
    const glm::vec3 at = arrow.transform().TransformPoint({0.0f, 0.0f, 1.0f});
    return {at.x, at.z};
  }
  // The second component of each vec2 holds a world z, which is why the failure text names it so.
  static void ExpectAt(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kArrowTolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, kArrowTolerance) << what << " z";
  }

  // The world's scene owns the objects behind the pointers below. They are borrowed, and `target`
  // must not be used once a test has destroyed it.
  engine::World world;
  bool loaded = false;
  engine::GameObject* player = nullptr;
  engine::GameObject* door = nullptr;
  engine::GameObject* target = nullptr;
  MeshArrowsController* arrows = nullptr;
  MeshArrowGenerator* doorArrow = nullptr;
  MeshArrowGenerator* mainArrow = nullptr;
};

// A path that finds nothing must be reported by the result and leave the controller idle, while a
// good path stores the very object found.
TEST_F(ArrowsTest, TheConsoleAndBindingsPointTheArrowsByPath) {
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(arrows->SetDestinationAt("Nowhere"));
  EXPECT_FALSE(arrows->_setUp) << "refused: nothing to follow";
  EXPECT_TRUE(arrows->SetDestinationAt("Target"));
  EXPECT_TRUE(arrows->_setUp);
  EXPECT_EQ(arrows->_destination.get(), target);
}

TEST_F(ArrowsTest, TheArrowsAreIdleUntilTheFirstDestination) {
  ASSERT_TRUE(loaded);
  world.Frame(0.02f);
  EXPECT_FALSE(arrows->_setUp);
  EXPECT_FALSE(Shown(*doorArrow));
  EXPECT_FALSE(Shown(*mainArrow));
  // Waiting for a first destination is a normal state, so it must not be reported like missing
  // wiring.
  EXPECT_TRUE(world.log().lines().empty());
}

// The door leg is drawn when the door's z lies below exactly one of the player's z and the
// target's z. With the door at 10, player 5 and target 20 give false and true, so there are two
// legs. Player 15 and target 20 give true and true, so there is one. A player at exactly 10 gives
// false, which counts as the near side.
TEST_F(ArrowsTest, TheLegsRunThroughTheDoorOnlyWhenItLiesBetweenPlayerAndTarget) {
  ASSERT_TRUE(loaded);
  struct Row {
    const char* name;
    float playerZ;
    float targetZ;
    bool doorLeg;
    glm::vec2 mainFrom;
  };
  const Row rows[] = {
      {"player before the door, target beyond", 5, 20, true, {1, 10}},
      {"both beyond the door: one arrow from the player", 15, 20, false, {0, 15}},
      {"player beyond the door, target before it", 15, 5, true, {1, 10}},
      {"player exactly at the door's z is on the near side", 10, 20, true, {1, 10}},
      {"both on the near side", 2, 8, false, {0, 2}},
  };
  // All rows run in one scene, so each also checks the change from the row before: the door leg is
  // shown, hidden, shown twice and hidden again.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    player->transform().SetPosition({0, 0, row.playerZ});
    target->transform().SetPosition({2, 0, row.targetZ});
    arrows->SetDestination(target);
    world.Frame(0.02f);
    EXPECT_TRUE(arrows->_setUp);
    EXPECT_EQ(Shown(*doorArrow), row.doorLeg);
    // The place of a door leg is compared only when it is drawn.
    if (row.doorLeg) {
      ExpectAt(Tail(*doorArrow), {0, row.playerZ}, "door leg tail");
      ExpectAt(Head(*doorArrow), {1, 10}, "door leg head");
    }
    EXPECT_TRUE(Shown(*mainArrow));
    ExpectAt(Tail(*mainArrow), row.mainFrom, "main leg tail");
    ExpectAt(Head(*mainArrow), {2, row.targetZ}, "main leg head");
    // The height is set in the parent's space, so it stays the constant here while the world
    // height becomes 0.33 - 0.3 = 0.03.
    EXPECT_NEAR(mainArrow->transform().localPosition().y, MeshArrowGenerator::kHeight,
                kArrowTolerance);
    EXPECT_NEAR(mainArrow->transform().position().y, 0.03f, kArrowTolerance)
        << "the lifted parent puts the arrow just above the floor";
  }
  EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(ArrowsTest, TheArrowsFollowTheTargetAndStayWhereTheyWereWhenItIsRemoved) {
  ASSERT_TRUE(loaded);
  arrows->SetDestination(target);
  world.Frame(0.02f);
  // No new SetDestination call follows the move: the controller has to read the target's position
  // again in the next frame.
  target->transform().SetPosition({-3, 0, 16});
  world.Frame(0.02f);
  ExpectAt(Head(*mainArrow), {-3, 16}, "followed");

  // The object goes only at the end of the next frame, so that frame still places the arrows by
  // the target's last position.
  world.scene().Destroy(*target);
  world.Frame(0.02f);
  EXPECT_FALSE(arrows->_destination) << "gone at the end of the frame";
  // Moved after the target is gone, so arrows that were still being followed would show a tail at
  // (4, 30) instead of the kept one.
  player->transform().SetPosition({4, 0, 30});
  world.Frame(0.02f);
  EXPECT_FALSE(arrows->_setUp);
  EXPECT_TRUE(Shown(*doorArrow));
  EXPECT_TRUE(Shown(*mainArrow));
  ExpectAt(Tail(*doorArrow), {0, 5}, "door leg kept");
  ExpectAt(Tail(*mainArrow), {1, 10}, "main leg kept");
  ExpectAt(Head(*mainArrow), {-3, 16}, "main leg kept");

  // The door itself, from beyond it: (d < p) differs from (d < t), so the door leg is drawn
  // and the main leg has no length.
  arrows->SetDestination(door);
  world.Frame(0.02f);
  EXPECT_TRUE(arrows->_setUp) << "a new destination is followed again";
  ExpectAt(Tail(*doorArrow), {4, 30}, "from the player");
  ExpectAt(Head(*doorArrow), {1, 10}, "to the door");
  // Both ends of the main leg are the door's own position, so the distance is exactly 0 and needs
  // no tolerance.
  EXPECT_EQ(mainArrow->transform().localScale().z, 0.0f);
}

// The list is worked out again at each State() call from the legs then shown. A hidden leg is left
// out, and with both hidden the key holds an empty array.
TEST_F(ArrowsTest, ConsoleStateListsTheLegsShownFromTailToHead) {
  ASSERT_TRUE(loaded);
  engine::Console console(world);
  AddProgressionConsole(console);
  EXPECT_EQ(console.State()["arrows"], nlohmann::ordered_json::array()) << "none shown yet";

  // With player, door and target all at x = 0 the legs run straight along z, and the whole text
  // can be compared.
  door->transform().SetPosition({0, 0, 10});
  target->transform().SetPosition({0, 0, 20});
  arrows->SetDestination(target);
  world.Frame(0.02f);
  EXPECT_EQ(console.State()["arrows"].dump(),
            R"([{"leg":"door","from":[0.0,5.0],"to":[0.0,10.0]},)"
            R"({"leg":"main","from":[0.0,10.0],"to":[0.0,20.0]}])");
  // Now the door's 10 lies below both 12.5 and 20, so the door leg drops out and the main leg
  // starts at the player.
  player->transform().SetPosition({0, 0, 12.5f});
  world.Frame(0.02f);
  EXPECT_EQ(console.State()["arrows"].dump(),
            R"([{"leg":"main","from":[0.0,12.5],"to":[0.0,20.0]}])");
}

TEST_F(ArrowsTest, AnArrowBuildsItsQuadOnceAndStretchesOnlyItsTextureCoordinates) {
  ASSERT_TRUE(loaded);
  const engine::MeshFilter& filter = *mainArrow->_mesh;
  ASSERT_TRUE(filter.dynamic());
  // One unit wide, centred on x = 0, and one unit long from z = 0. Width and length come from the
  // object's scale, so these corners never need to change.
  const std::vector<glm::vec3> corners{{0.5f, 0, 0}, {-0.5f, 0, 0}, {-0.5f, 0, 1}, {0.5f, 0, 1}};
  // No destination has been given yet: the quad is already complete once the scene has loaded.
  EXPECT_EQ(mainArrow->_vertices, corners);
  // Two triangles that share the diagonal between corners 0 and 2.
  EXPECT_EQ(mainArrow->_triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // The first coordinate runs along the arrow, 0 at the tail and 1 at the head, and the second
  // runs across it.
  EXPECT_EQ(mainArrow->_uv, (std::vector<glm::vec2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(filter.mesh().vertices, corners);
  EXPECT_EQ(filter.mesh().triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(filter.mesh().uvs, mainArrow->_uv);

  arrows->SetDestination(target);
  for (int frame = 0; frame < 3; ++frame) world.Frame(0.02f);
  EXPECT_EQ(mainArrow->_vertices.size(), 4u) << "the lists are not added to again";
  EXPECT_EQ(filter.mesh().vertices, corners);
  EXPECT_EQ(filter.mesh().triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(filter.mesh().uvs, mainArrow->_uv);
  // The version is taken after the arrow has settled, so a further frame with unmoved ends must
  // leave the mesh untouched.
  const std::uint64_t version = filter.version();
  world.Frame(0.02f);
  EXPECT_EQ(filter.version(), version) << "nothing moved: nothing to upload";
}

/// One arrow on its own, at the root of the scene.
struct LoneArrowTest : ::testing::Test {
  LoneArrowTest() : world(binwright::testing::QuietWorld()) {
    world.log().SetCapture(true);
    world.scene().Load([this](engine::Scene& scene) {
      engine::GameObject& object = scene.CreateObject("Arrow");
      // Added before the generator, which needs a filter on its own object to hold the quad.
      object.AddComponent<engine::MeshFilter>();
      // Unlike the renderers in the yard's JSON, this one starts enabled, and the visibility test
      // relies on it.
      renderer = &object.AddComponent<engine::MeshRenderer>();
      arrow = &object.AddComponent<MeshArrowGenerator>();
    });
  }
  engine::World world;
  engine::MeshRenderer* renderer = nullptr;
  MeshArrowGenerator* arrow = nullptr;
};

TEST_F(LoneArrowTest, AThreeUnitArrowRepeatsItsTextureThreeTimesEndingAtTheHead) {
  // Only x and z count: the heights 5 and -4 are ignored, and the length is 5 - 2 = 3.
  arrow->SetPoints({1, 5, 2}, {1, -4, 5});
  const engine::Transform& placed = arrow->transform();
  EXPECT_EQ(placed.position(), glm::vec3(1, MeshArrowGenerator::kHeight, 2))
      << "the height is fixed whatever the points'";
  EXPECT_EQ(placed.localScale(), glm::vec3(0.7f, 1, 3));
  EXPECT_NEAR(glm::length(placed.forward() - glm::vec3(0, 0, 1)), 0.0f, kArrowTolerance);
  // The head keeps 1 and the tail gets 1 - length = -2, so the texture runs through three repeats
  // and always ends whole at the head.
  EXPECT_EQ(arrow->_uv, (std::vector<glm::vec2>{{-2, 1}, {-2, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(arrow->_mesh->mesh().uvs, arrow->_uv) << "uploaded to the mesh";

  // A 3-4-5 triangle: length 5, direction (3/5, 4/5) and a tail coordinate of 1 - 5 = -4.
  arrow->SetPoints({0, 0, 0}, {3, 0, 4});
  EXPECT_NEAR(placed.localScale().z, 5.0f, kArrowTolerance);
  EXPECT_NEAR(glm::length(placed.forward() - glm::vec3(0.6f, 0, 0.8f)), 0.0f, kArrowTolerance);
  EXPECT_NEAR(arrow->_uv[0].x, -4.0f, kArrowTolerance);
}

TEST_F(LoneArrowTest, PointsOfNoLengthOrNotFiniteKeepTheDirectionAndLogNothing) {
  arrow->SetPoints({0, 0, 0}, {3, 0, 4});
  const glm::quat facing = arrow->transform().rotation();

  // The points differ only in height, so the length on the floor is 0. The arrow still moves there
  // and shrinks to nothing, but no direction can be derived.
  arrow->SetPoints({2, 0, 2}, {2, 7, 2});
  EXPECT_EQ(arrow->transform().rotation(), facing) << "no length: the direction stays";
  EXPECT_EQ(arrow->transform().position(), glm::vec3(2, MeshArrowGenerator::kHeight, 2));
  EXPECT_EQ(arrow->transform().localScale(), glm::vec3(0.7f, 1, 0));
  // The tail coordinate is 1 - 0 = 1, the same as at the head.
  EXPECT_EQ(arrow->_uv[0], glm::vec2(1, 1));

  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The last point is finite, but squaring 3e38 overflows a float, so the length from it is not.
  const glm::vec3 bad[] = {{kNaN, 0, 0}, {0, 0, kInf}, {-kInf, 0, 0}, {3e38f, 0, 0}};
  for (const glm::vec3& point : bad) {
    for (int frame = 0; frame < 3; ++frame) {
      // Each point is tried as the tail and as the head.
      arrow->SetPoints(point, {1, 0, 1});
      arrow->SetPoints({1, 0, 1}, point);
    }
  }
  // 3e38 is finite, but the distance to -3e38 is not.
  arrow->SetPoints({-3e38f, 0, 0}, {3e38f, 0, 0});
  // These are the values left by the zero-length call above: points that are refused move nothing,
  // while points of no length do move the arrow.
  EXPECT_EQ(arrow->transform().rotation(), facing);
  EXPECT_EQ(arrow->transform().position(), glm::vec3(2, MeshArrowGenerator::kHeight, 2));
  EXPECT_EQ(arrow->transform().localScale(), glm::vec3(0.7f, 1, 0));
  EXPECT_TRUE(world.log().lines().empty()) << "no line per frame";
}

TEST_F(LoneArrowTest, AFirstHideLeavesTheRendererAsTheSceneSetIt) {
  ASSERT_TRUE(renderer->enabled());
  // The arrow compares the request with its own `_enabled`, not with the renderer, so this hide
  // counts as no change.
  arrow->SetVisibility(false);
  EXPECT_TRUE(renderer->enabled()) << "_enabled starts false: nothing to change";
  arrow->SetVisibility(true);
  EXPECT_TRUE(renderer->enabled());
  arrow->SetVisibility(false);
  EXPECT_FALSE(renderer->enabled());
  // Switched behind the arrow's back: `_enabled` is still false, so the next hide is again no
  // change and the renderer stays on.
  renderer->SetEnabled(true);
  arrow->SetVisibility(false);
  EXPECT_TRUE(renderer->enabled()) << "the renderer is written only when the value changes";
}

TEST(MeshArrows, MissingPartsAreSaidOnceAndDrawNothing) {
  engine::World world(binwright::testing::QuietWorld());
  world.log().SetCapture(true);
  MeshArrowsController* arrows = nullptr;
  engine::GameObject* target = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    // None of the controller's references are set, which is the case its message has to list.
    arrows = &scene.CreateObject("Arrows").AddComponent<MeshArrowsController>();
    target = &scene.CreateObject("Target");
    scene.CreateObject("Bare").AddComponent<MeshArrowGenerator>();
  });
  // Only the bare generator has spoken so far. The controller reports its own gaps once it has a
  // destination to follow.
  EXPECT_EQ(world.log().lines().size(), 1u);
  EXPECT_TRUE(world.log().Contains("guide arrow \"Bare\": its object has no MeshFilter"));
  arrows->SetDestination(target);
  for (int frame = 0; frame < 5; ++frame) world.Frame(0.02f);
  // Five frames add a single line, and that line names all four missing parts together.
  EXPECT_EQ(world.log().lines().size(), 2u);
  EXPECT_TRUE(
      world.log().Contains("guide arrows \"Arrows\": the scene gives no doorArrow, "
                           "mainArrow, doorTransform, playerTransform"));
}

// Scene data refers to types, fields and methods by these strings, so a name that is not
// registered would leave it with nothing to bind to.
TEST(MeshArrows, TheSceneLoaderKnowsTheArrowsAndTheirVisibilityByName) {
  RegisterGameTypes(engine::TypeRegistry::Global());
  const engine::ComponentTypeInfo* arrow =
      engine::TypeRegistry::Global().Find("MeshArrowGenerator");
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow->FindMethod("SetVisibility"), nullptr);
  EXPECT_NE(
      engine::TypeRegistry::Global().Find("MeshArrowsController")->FindMethod("SetDestination"),
      nullptr);
  const engine::ComponentTypeInfo* controller =
      engine::TypeRegistry::Global().Find("MeshArrowsController");
  ASSERT_NE(controller, nullptr);
  // The same four keys that the JSON of the yard uses to wire the controller.
  for (const char* field : {"doorArrow", "mainArrow", "doorTransform", "playerTransform"}) {
    EXPECT_NE(controller->FindField(field), nullptr) << field;
  }
}

}  // namespace
}  // namespace game
