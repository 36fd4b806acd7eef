/*
 * Loads scene texts with mesh, material and particle components and checks the values that arrive
 * in them, then writes some back to JSON through the type registry. Reading and writing share the
 * same field descriptions, so the tests cover both directions, including a value changed by code
 * after loading. Bad values must fail the load with the path to the exact field.
 */
#include "engine/graphics/graphics_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

struct MeshSceneTest : ::testing::Test {
  MeshSceneTest() {
    // Log lines are swallowed here; the tests look at the error text that Load fills in instead.
    world.log().SetSink([](Log::Level, std::string_view) {});
  }
  bool Load(const std::string& text) { return LoadScene(world, "yard.json", text, error); }
  World world;
  std::string error;
};

TEST_F(MeshSceneTest, ReadsPrimitivesMaterialsAndEffects) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Belt", "components": [
      {"type": "MeshFilter", "primitive": "quad"},
      {"type": "MeshRenderer", "material": {"color": "#ff0000", "texture": "belt",
                                            "textureOffset": [0, 0.5]}}]},
    {"name": "Bin", "components": [{"type": "MeshFilter", "primitive": "cylinder"},
                                   {"type": "MeshRenderer"}]},
    {"name": "Dust", "components": [{"type": "ParticleSystem", "duration": 2, "rate": 30,
                                     "color": [0.5, 0.5, 0.5, 0.25]}]}
  ]})"))
      << error;
  GameObject* belt = world.scene().Find("Belt");
  EXPECT_EQ(belt->GetComponent<MeshFilter>()->primitive(), Primitive::kQuad);
  auto* renderer = belt->GetComponent<MeshRenderer>();
  // The colour "#ff0000" names no alpha, which then reads as 1.
  EXPECT_EQ(renderer->material, (Material{{1, 0, 0, 1}, "belt", {0, 0.5f}}));
  EXPECT_EQ(world.scene().Find("Bin")->GetComponent<MeshFilter>()->primitive(),
            Primitive::kCylinder);
  // Bin's renderer has no "material" in the text, so it keeps a default one.
  EXPECT_EQ(world.scene().Find("Bin")->GetComponent<MeshRenderer>()->material, Material{});
  auto* dust = world.scene().Find("Dust")->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(dust->duration, 2.0f);
  // Given as an array, the colour takes its alpha from the fourth number, here 0.25.
  EXPECT_EQ(dust->color, (Color{0.5f, 0.5f, 0.5f, 0.25f}));

  // Game code scrolls the belt; the console reads back what it draws.
  renderer->material.textureOffset.y += 0.25f;
  const ComponentTypeInfo* type = TypeRegistry::Global().Find(*renderer);
  // Writing reads the component as it is now, not as it was loaded, and spells out the alpha:
  // "#ff0000" comes back as "#ff0000ff".
  EXPECT_EQ(type->FindField("material")->Write(*renderer),
            nlohmann::json::parse(R"({"color": "#ff0000ff", "texture": "belt",
                                      "textureOffset": [0.0, 0.75]})"));
  // Here the type is looked up by its scene name instead of by a component, and the enum is
  // written as the same word the scene text uses.
  EXPECT_EQ(TypeRegistry::Global()
                .Find("MeshFilter")
                ->FindField("primitive")
                ->Write(*belt->GetComponent<MeshFilter>()),
            nlohmann::json("quad"));
}

TEST_F(MeshSceneTest, ABadShapeOrMaterialFailsWithItsPath) {
  // A wrong word for a primitive lists every accepted one, so a new primitive changes the expected
  // text here. An unknown key is named in the path itself, while an array of the wrong size is
  // reported at its field and not at an element.
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter", "primitive": "pyramid"}]}]})",
       "yard.json: objects[0].components[0].primitive: expected one of \"box\" \"cylinder\" "
       "\"sphere\" \"capsule\" \"cone\" \"quad\" \"disc\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
           "material": {"colour": "#ff0000"}}]}]})",
       "objects[0].components[0].material.colour: unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
           "material": {"textureOffset": [0]}}]}]})",
       "objects[0].components[0].material.textureOffset: expected [x, y]"},
  };
  for (const auto& row : rows) {
    // Cleared for each row, so that an old message cannot stand in for a missing one.
    error.clear();
    EXPECT_FALSE(Load(row.text));
    EXPECT_THAT(error, HasSubstr(row.error));
  }
}

}  // namespace
}  // namespace engine
