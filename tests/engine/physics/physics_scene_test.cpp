/*
 * Loads scene text into a yard and checks what reaches the physics world: layer names, the table
 * of layers that meet, the ground height and collider settings. One test loads a full scene and
 * then steps it to see the layer rules act on real pairs. The other feeds in broken scenes and
 * expects an error naming the place, with the physics settings left as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

TEST(PhysicsScene, SceneFilesSetTheLayersTheMatrixAndTheColliders) {
  testing::PhysicsYard yard;
  std::string error;
  // The rules in neverMeet come before the layers they name, so loading can't depend on the order
  // of the keys. A failed load ends the test here, because later lines dereference objects found
  // by name.
  ASSERT_TRUE(LoadScene(yard.world, "yard.json", R"({
    "physics": {"neverMeet": [["Items", "Items"]], "groundHeight": null,
                "layers": ["Default", "Items", "Carriers"]},
    "objects": [
      {"name": "BoxA", "layer": "Items", "components": [
        {"type": "SphereCollider", "radius": 0.3, "isTrigger": true}]},
      {"name": "BoxB", "layer": "Items", "position": [0.4, 0, 0], "components": [
        {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "center": [0, 0.25, 0],
         "isTrigger": true}]},
      {"name": "Carrier", "layer": "Carriers", "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
         "isTrigger": true}]},
      {"name": "Player", "position": [5, 0, 0], "components": [
        {"type": "CharacterController", "radius": 0.3, "height": 1.6, "skinWidth": 0.05}]}
    ]})",
                        error))
      << error;
  PhysicsWorld& physics = yard.physics();
  // A layer's index is its position in the list: Default 0, Items 1, Carriers 2.
  EXPECT_EQ(physics.LayerIndex("Carriers"), 2);
  // Pairing a layer with itself is allowed and keeps its own members apart, without affecting how
  // they meet other layers.
  EXPECT_FALSE(physics.LayersMeet(1, 1));
  EXPECT_TRUE(physics.LayersMeet(1, 2));
  EXPECT_EQ(physics.groundHeight(), std::nullopt);

  const auto* box = yard.scene().Find("BoxB")->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size(), glm::vec3(0.5f));
  // The object's position plus the collider's centre: (0.4, 0, 0) + (0, 0.25, 0).
  EXPECT_EQ(box->worldShape().center, glm::vec3(0.4f, 0.25f, 0));
  const auto* controller = yard.scene().Find("Player")->GetComponent<CharacterController>();
  EXPECT_EQ(controller->radius(), 0.3f);
  EXPECT_EQ(controller->skinWidth(), 0.05f);

  yard.Step();
  // By shape alone there would be three pairs: BoxA reaches x = 0.3 and BoxB starts at 0.15, so
  // they overlap too. The layer rule removes that one. The player at x = 5 is out of reach.
  EXPECT_EQ(physics.pairCount(), 2u) << "the carrier meets both boxes; the boxes not each other";
}

TEST(PhysicsScene, BadPhysicsSectionsFailTheLoadWithWhereAndWhy) {
  struct Case {
    const char* what;
    const char* scene;
    const char* message;
  };
  // The last case has valid layers followed by a bad object, so it catches a loader that applies
  // the physics section before the rest has been checked.
  const Case cases[] = {
      {"unknown key", R"({"physics": {"gravity": -9.8}})", "yard.json: physics.gravity: unknown"},
      {"unknown layer", R"({"physics": {"layers": ["Default"], "neverMeet": [["Default", "Ux"]]}})",
       "physics.neverMeet[0]: no layer is named \"Ux\""},
      {"not a pair", R"({"physics": {"neverMeet": [["Default"]]}})",
       "physics.neverMeet[0]: expected a pair of layer names"},
      {"name twice", R"({"physics": {"layers": ["Default", "Items", "Items"]}})",
       "physics.layers[2]: a second layer named Items"},
      {"ground", R"({"physics": {"groundHeight": "low"}})", "physics.groundHeight: expected"},
      {"object on an unnamed layer",
       R"({"physics": {"layers": ["Default"]}, "objects": [{"name": "A", "layer": "Items"}]})",
       "objects[0].layer: no layer is named \"Items\""},
      {"bad object after good layers",
       R"({"physics": {"layers": ["Default", "Items"]}, "objects": [{"name": 3}]})",
       "objects[0]: expected an object with a \"name\" string"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so that nothing left by one load can affect the next.
    testing::PhysicsYard yard;
    std::string error;
    EXPECT_FALSE(LoadScene(yard.world, "yard.json", c.scene, error)) << c.what;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
    EXPECT_TRUE(yard.physics().LayersMeet(0, 0)) << c.what << ": a bad file changes no matrix";
    // An index of -1 means that no layer has the name, even where the failed scene listed Items.
    EXPECT_EQ(yard.physics().LayerIndex("Items"), -1) << c.what << ": nor any layer name";
  }
}

}  // namespace
}  // namespace engine
