/*
 * Checks the geometry of the built-in shapes and of meshes made from code. The built-in shapes run
 * through parameterised tests fed from one table, kShapes, whose order decides which shapes count
 * as closed and which as flat; the tests measure bounds, winding, edges, volume and area from the
 * triangles themselves. Meshes from code go through BuildDynamicMesh with small hand-made inputs
 * whose normals can be worked out on paper. Corner and FaceArea are the shared way from a triangle
 * number to its positions and its facing.
 */
#include "render/scene/primitive_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

namespace render {
namespace {

using engine::Primitive;

constexpr float kPi = glm::pi<float>();

// `index` counts along the index list, not the vertices: triangle `t` has its corners at 3t, 3t +
// 1 and 3t + 2.
glm::vec3 Corner(const MeshData& mesh, std::size_t index) {
  return mesh.vertices[mesh.indices[index]].position;
}

/// Twice the area of triangle `t`, along its counter-clockwise normal.
glm::vec3 FaceArea(const MeshData& mesh, std::size_t t) {
  // Both edges start at the first corner, so swapping the other two flips the sign of the result;
  // the winding checks rest on that.
  const glm::vec3 a = Corner(mesh, 3 * t);
  return glm::cross(Corner(mesh, 3 * t + 1) - a, Corner(mesh, 3 * t + 2) - a);
}

std::size_t Triangles(const MeshData& mesh) { return mesh.indices.size() / 3; }

// Compares by distance, so one tolerance covers all three axes together; a NaN in either vector
// fails.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

struct Shape {
  Primitive primitive;
  const char* name;
  bool closed;
  /// The ideal shape's volume when closed, else its area.
  float measure;
};

// Closed shapes come first and flat ones after them, because the suites below cut the table in two
// at kClosedShapes. A new closed shape goes before the quad and raises that count.
const Shape kShapes[] = {
    {Primitive::kBox, "box", true, 1.0f},
    {Primitive::kCylinder, "cylinder", true, kPi * 0.25f},
    {Primitive::kSphere, "sphere", true, 4.0f / 3.0f * kPi * 0.125f},
    // The straight side plus two half-ellipsoids, one whole ellipsoid 0.5 x 0.25 x 0.5 in radii.
    {Primitive::kCapsule, "capsule", true,
     kPi * 0.25f * 0.5f + 4.0f / 3.0f * kPi * 0.5f * 0.25f * 0.5f},
    {Primitive::kCone, "cone", true, kPi * 0.25f / 3.0f},
    {Primitive::kQuad, "quad", false, 1.0f},
    {Primitive::kDisc, "disc", false, kPi * 0.25f},
};
constexpr int kClosedShapes = 5;  // the first ones

// Found by googletest through the argument's namespace; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// Becomes part of the test's name, so the names in kShapes must be unique and made of letters,
// digits or underscores.
std::string Name(const ::testing::TestParamInfo<Shape>& shape) { return shape.param.name; }

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {
 protected:
  // Built once per test, as the fixture is constructed, when the parameter is already set.
  const MeshData mesh = BuildPrimitive(GetParam().primitive);
  bool closed() const { return GetParam().closed; }
};
using ClosedPrimitiveTest = PrimitiveMeshTest;
using FlatPrimitiveTest = PrimitiveMeshTest;

TEST_P(PrimitiveMeshTest, FitsTheUnitCubeWithUnitNormalsUvsInRangeAndAModestTriangleCount) {
  ASSERT_FALSE(mesh.indices.empty());
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  EXPECT_LE(Triangles(mesh), 800u) << "drawn instanced many times a frame on phones";
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
  for (const MeshVertex& vertex : mesh.vertices) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(vertex.position[axis]), 0.5f + 1e-5f);
    EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
    for (int axis = 0; axis < 2; ++axis) {
      EXPECT_GE(vertex.uv[axis], 0.0f);
      EXPECT_LE(vertex.uv[axis], 1.0f);
    }
  }
}

TEST_P(PrimitiveMeshTest, TrianglesFaceOutwardsCounterClockwiseAndAgreeWithTheirNormals) {
  for (std::size_t t = 0; t < Triangles(mesh); ++t) {
    const glm::vec3 area = FaceArea(mesh, t);
    // Stops the test here, since normalising an area of zero would give NaN and make the checks
    // below meaningless.
    ASSERT_GT(glm::length(area), 1e-5f) << "triangle " << t << " is degenerate";
    const glm::vec3 facing = glm::normalize(area);
    const glm::vec3 centre =
        (Corner(mesh, 3 * t) + Corner(mesh, 3 * t + 1) + Corner(mesh, 3 * t + 2)) / 3.0f;
    if (closed()) {
      // These shapes are convex with the origin inside them, so an outward face looks the same way
      // as the line from the origin to its centre.
      EXPECT_GT(glm::dot(facing, centre), 0.0f) << "triangle " << t << " faces inwards";
    } else {
      ExpectNear(facing, {0, 1, 0});
    }
    for (int corner = 0; corner < 3; ++corner) {
      const glm::vec3 normal = mesh.vertices[mesh.indices[3 * t + corner]].normal;
      // Within about 26 degrees: round shapes have vertex normals that lean away from the flat
      // triangle's own.
      EXPECT_GT(glm::dot(normal, facing), 0.9f) << "triangle " << t << ", corner " << corner;
    }
  }
}

TEST_P(PrimitiveMeshTest, SaysItHasFlatFacesExactlyWhenEachTriangleHasOneNormal) {
  bool flat = true;
  for (std::size_t t = 0; t < Triangles(mesh); ++t) {
    const glm::vec3 first = mesh.vertices[mesh.indices[3 * t]].normal;
    for (int corner = 1; corner < 3; ++corner) {
      // Compared exactly on purpose: corners of a flat face carry the same normal, while smooth
      // shading gives them different ones.
      flat = flat && mesh.vertices[mesh.indices[3 * t + corner]].normal == first;
    }
  }
  EXPECT_EQ(HasFlatFaces(GetParam().primitive), flat);
}

TEST_P(ClosedPrimitiveTest, IsWatertightAndHoldsItsVolume) {
  // Seams give a position several vertices, so edges are compared by position.
  using Point = std::tuple<long, long, long>;
  // Rounds to a grid of 0.0001, so that seam vertices computed along different paths still count
  // as one point: 0.5 becomes 5000.
  const auto point = [](glm::vec3 p) {
    return Point{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Point, Point>, int> edges;  // directed, as each triangle winds
  float volume = 0.0f;
  for (std::size_t t = 0; t < Triangles(mesh); ++t) {
    for (int corner = 0; corner < 3; ++corner) {
      // The remainder closes the loop: corner 2 pairs with corner 0. A triangle a, b, c enters ab,
      // bc and ca, and a neighbour sharing ab must enter ba.
      ++edges[{point(Corner(mesh, 3 * t + corner)), point(Corner(mesh, 3 * t + (corner + 1) % 3))}];
    }
    // Signed volume of the tetrahedron from the origin to this triangle. FaceArea is twice the
    // area, so the usual third of base times height becomes a sixth; over a closed surface wound
    // outwards the sum is the whole volume.
    volume += glm::dot(Corner(mesh, 3 * t), FaceArea(mesh, t)) / 6.0f;
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << "an edge wound the same way twice";
    const auto reverse = edges.find({edge.second, edge.first});
    EXPECT_TRUE(reverse != edges.end() && reverse->second == 1)
        << "an edge without exactly one neighbour winding back";
  }
  // Flat triangles only approximate the round shapes, hence 3 percent.
  EXPECT_NEAR(volume, GetParam().measure, 0.03f * GetParam().measure);
}

TEST_P(FlatPrimitiveTest, LiesFlatAtZeroFacingUpWithItsWholeArea) {
  float area = 0.0f;
  // FaceArea gives twice the area, hence the half. Taking y keeps the sign, so a triangle facing
  // down would be subtracted.
  for (std::size_t t = 0; t < Triangles(mesh); ++t) area += FaceArea(mesh, t).y / 2.0f;
  EXPECT_NEAR(area, GetParam().measure, 0.01f * GetParam().measure);
  for (const MeshVertex& vertex : mesh.vertices) {
    EXPECT_EQ(vertex.position.y, 0.0f);
    ExpectNear(vertex.normal, {0, 1, 0});
  }
}

// The aliases name one class, but googletest registers suites by the name written, which lets each
// have its own slice of kShapes.
INSTANTIATE_TEST_SUITE_P(EveryPrimitive, PrimitiveMeshTest, ::testing::ValuesIn(kShapes), Name);
INSTANTIATE_TEST_SUITE_P(Closed, ClosedPrimitiveTest,
                         ::testing::ValuesIn(kShapes, kShapes + kClosedShapes), Name);
INSTANTIATE_TEST_SUITE_P(Flat, FlatPrimitiveTest,
                         ::testing::ValuesIn(kShapes + kClosedShapes, std::end(kShapes)), Name);

TEST(PrimitiveMesh, TheCapsuleHasAStraightSideAndEllipsoidCaps) {
  const MeshData mesh = BuildPrimitive(Primitive::kCapsule);
  float top = -1.0f;
  for (const MeshVertex& vertex : mesh.vertices) {
    const glm::vec3 p = vertex.position;
    top = std::max(top, p.y);
    const float radius = std::hypot(p.x, p.z);
    EXPECT_GE(std::abs(p.y), 0.25f - 1e-5f) << "the side has no vertices between its rims";
    // On the caps: (r / 0.5)^2 + (dy / 0.25)^2 = 1, normal along its gradient.
    const float dy = std::abs(p.y) - 0.25f;
    // At the rim the radius is 0.5 and dy is 0, giving 1 + 0; at the pole the radius is 0 and dy
    // is 0.25, giving 0 + 1.
    EXPECT_NEAR(radius * radius / 0.25f + dy * dy / 0.0625f, 1.0f, 1e-4f);
    // The gradient's common factor 2 is dropped, as normalising removes it. `dy` has lost its
    // sign, so copysign points the lower cap's normals down.
    const glm::vec3 gradient{p.x / 0.25f, std::copysign(dy, p.y) / 0.0625f, p.z / 0.25f};
    ExpectNear(vertex.normal, glm::normalize(gradient), 1e-4f);
  }
  EXPECT_NEAR(top, 0.5f, 1e-6f);
}

TEST(DynamicMesh, NormalsAverageTheFacesAroundEachVertexWeightedByArea) {
  // A roof pyramid: apex above the centre of a 2 x 2 square, sides only.
  engine::Mesh pyramid;
  pyramid.vertices = {{0, 1, 0}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}};
  pyramid.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
  const MeshData roof = BuildDynamicMesh(pyramid);
  ASSERT_EQ(roof.vertices.size(), 5u);
  EXPECT_EQ(roof.indices, pyramid.triangles);
  ExpectNear(roof.vertices[0].normal, {0, 1, 0});
  // The sides meeting at vertex 1 have cross products (2, 2, 0) and (0, 2, 2), which add up to (2,
  // 4, 2), the direction of (1, 2, 1).
  ExpectNear(roof.vertices[1].normal, glm::normalize(glm::vec3(1, 2, 1)));
  ExpectNear(roof.vertices[3].normal, glm::normalize(glm::vec3(-1, 2, -1)));

  // Corner 0 is shared by a face of area 2 facing +z and one of area 0.5 facing +y.
  engine::Mesh uneven;
  uneven.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}};
  uneven.triangles = {0, 1, 2, 0, 3, 4};
  // The cross products are (0, 0, 4) and (0, 1, 0). Averaging without weights would give (0, 1, 1)
  // instead.
  ExpectNear(BuildDynamicMesh(uneven).vertices[0].normal, glm::normalize(glm::vec3(0, 1, 4)));
}

TEST(DynamicMesh, CopiesUvsWhenGivenAndOtherwiseUsesZero) {
  engine::Mesh quad;
  quad.vertices = {{0, 0, 0}, {0, 0, -1}, {1, 0, -1}, {1, 0, 0}};
  quad.triangles = {0, 3, 2, 0, 2, 1};
  const MeshData plain = BuildDynamicMesh(quad);
  for (const MeshVertex& vertex : plain.vertices) {
    EXPECT_EQ(vertex.uv, glm::vec2(0.0f));
    ExpectNear(vertex.normal, {0, 1, 0});
  }
  quad.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const MeshData textured = BuildDynamicMesh(quad);
  for (std::size_t i = 0; i < quad.uvs.size(); ++i) EXPECT_EQ(textured.vertices[i].uv, quad.uvs[i]);
}

TEST(DynamicMesh, EmptyOrBrokenMeshesGiveOnlyWhatIsWhole) {
  const MeshData empty = BuildDynamicMesh({});
  EXPECT_TRUE(empty.vertices.empty());
  EXPECT_TRUE(empty.indices.empty());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  engine::Mesh broken;
  broken.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {5, 5, 5}, {nan, 0, 0}};
  // One good triangle, one naming a missing vertex, one through a NaN corner, two left over.
  broken.triangles = {0, 1, 2, 0, 1, 9, 0, 4, 1, 0, 1};
  broken.uvs = {{1, 1}};  // not one per vertex
  const MeshData built = BuildDynamicMesh(broken);
  // Index 9 is past the five vertices, so that triangle goes, as do the two leftover indices. The
  // triangle through the NaN corner stays, since its indices are valid.
  EXPECT_EQ(built.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 4, 1}));
  ASSERT_EQ(built.vertices.size(), 5u);
  for (const MeshVertex& vertex : built.vertices) {
    EXPECT_EQ(vertex.uv, glm::vec2(0.0f));
    // Vertices 0 and 1 also belong to the NaN triangle, whose normal must be kept out of the sum
    // or it would turn theirs into NaN.
    ExpectNear(vertex.normal, {0, 1, 0});  // the good face's, or up for the lone and NaN ones
  }
}

}  // namespace
}  // namespace render
