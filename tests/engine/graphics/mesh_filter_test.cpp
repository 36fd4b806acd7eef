/*
 * Checks how a MeshFilter switches between a built-in primitive and a mesh from code, and the
 * version number by which others notice a new shape. An accepted change moves the version; a
 * refused or repeated one leaves it alone. The tests therefore take the version before a call and
 * compare it afterwards, and look in the captured log for the reason of a refusal.
 */
#include "engine/graphics/mesh_filter.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

// One valid triangle: three vertices, three indices and one texture coordinate for each vertex.
Mesh Triangle() { return {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 0}, {1, 0}, {0, 1}}}; }

struct MeshFilterTest : ::testing::Test {
  MeshFilterTest() {
    // The sink swallows the output, while capture keeps the lines for Contains to search.
    world.log().SetSink([](Log::Level, std::string_view) {});
    world.log().SetCapture(true);
    world.scene().Load(
        [&](Scene& scene) { filter = &scene.CreateObject("Pile").AddComponent<MeshFilter>(); });
  }
  World world;
  // Owned by the scene; it lives as long as `world`.
  MeshFilter* filter = nullptr;
};

TEST_F(MeshFilterTest, EveryChangeOfShapeMovesTheVersionAndNoOtherDoes) {
  const auto before = filter->version();
  // A new filter is already a box, so this call asks for what it has.
  filter->SetPrimitive(Primitive::kBox);
  EXPECT_EQ(filter->version(), before) << "the same primitive is no change";

  ASSERT_TRUE(filter->SetMesh(Triangle()));
  EXPECT_TRUE(filter->dynamic());
  EXPECT_EQ(filter->mesh().triangles.size(), 3u);
  const auto withMesh = filter->version();
  EXPECT_NE(withMesh, before);

  // The primitive is the same one as before the mesh, so comparing primitives alone would miss
  // this change: the filter must also notice that it holds a mesh.
  filter->SetPrimitive(Primitive::kBox);
  EXPECT_FALSE(filter->dynamic()) << "a primitive replaces the mesh, even the same primitive";
  EXPECT_TRUE(filter->mesh().vertices.empty());
  EXPECT_NE(filter->version(), withMesh);
}

TEST_F(MeshFilterTest, ABrokenMeshIsLoggedAndRefusedKeepingTheShapeItHad) {
  ASSERT_TRUE(filter->SetMesh(Triangle()));
  const auto version = filter->version();
  struct Row {
    const char* name;
    Mesh mesh;
    const char* logged;
  };
  // Each row breaks one rule: indices come in threes, an index is below the vertex count (with 3
  // vertices the last is 2), and texture coordinates that are given match the vertices in number.
  Row rows[] = {
      {"incomplete triangle", {{{0, 0, 0}, {1, 0, 0}}, {0, 1}, {}}, "not whole triangles"},
      {"missing vertex", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, {}}, "names vertex 3 of 3"},
      {"texture coordinates short",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 0}}},
       "1 texture coordinates for 3 vertices"},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The mesh is moved out of its row, which is why the table and the loop variable aren't const.
    EXPECT_FALSE(filter->SetMesh(std::move(row.mesh)));
    EXPECT_TRUE(world.log().Contains(row.logged));
    EXPECT_EQ(filter->version(), version);
    // The triangle set before the loop is still there.
    EXPECT_EQ(filter->mesh().vertices.size(), 3u);
  }
}

TEST_F(MeshFilterTest, NewTextureCoordinatesMoveTheVersionAndKeepTheShape) {
  ASSERT_TRUE(filter->SetMesh(Triangle()));
  const auto version = filter->version();
  const std::vector<glm::vec2> uvs{{-2, 1}, {-2, 0}, {1, 0}};
  ASSERT_TRUE(filter->SetUvs(uvs));
  EXPECT_EQ(filter->mesh().uvs, uvs);
  EXPECT_EQ(filter->mesh().vertices.size(), 3u);
  EXPECT_EQ(filter->mesh().triangles, (std::vector<std::uint32_t>{0, 1, 2}));
  const auto withUvs = filter->version();
  EXPECT_NE(withUvs, version) << "the renderer must upload them";
  // True means the coordinates were accepted, not that something changed.
  EXPECT_TRUE(filter->SetUvs(uvs));
  EXPECT_EQ(filter->version(), withUvs) << "the same coordinates are no change";
}

TEST_F(MeshFilterTest, TextureCoordinatesThatDoNotFitAreLoggedAndRefused) {
  // Three coordinates would fit Triangle(), but the filter still holds its primitive, so they are
  // refused whatever their number.
  EXPECT_FALSE(filter->SetUvs({{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_TRUE(world.log().Contains("a primitive, not a mesh from code"));
  EXPECT_FALSE(filter->dynamic());

  ASSERT_TRUE(filter->SetMesh(Triangle()));
  const auto version = filter->version();
  EXPECT_FALSE(filter->SetUvs({{0, 0}}));
  EXPECT_TRUE(world.log().Contains("1 texture coordinates for 3 vertices"));
  EXPECT_EQ(filter->version(), version);
  EXPECT_EQ(filter->mesh().uvs, Triangle().uvs);
}

}  // namespace
}  // namespace engine
