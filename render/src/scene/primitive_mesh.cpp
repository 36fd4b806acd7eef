#include "render/scene/primitive_mesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <span>

namespace render {
namespace {

constexpr int kSegments = 24;        // around the y axis of the round shapes
constexpr int kSphereSteps = 16;     // rings from pole to pole
constexpr int kCapsuleCapSteps = 8;  // rings from each pole to its cap's rim
constexpr int kDiscSegments = 32;    // the flat disc is seen large, so it gets more
constexpr float kRadius = 0.5f;

/// One circle of a surface of revolution about y: its radius, height and outward unit normal in
/// the (radius, y) plane. A radius of exactly 0 is a pole or a tip.
struct Ring {
  float radius;
  float y;
  glm::vec2 normal;
};

/// The unit direction in x-z `turn` segments of `segments` around from +x. A whole turn gives
/// exactly the start again, so seam vertices match their neighbours bit for bit.
glm::vec3 Around(float turn, int segments) {
  const float angle = glm::two_pi<float>() * std::fmod(turn, static_cast<float>(segments)) /
                      static_cast<float>(segments);
  return {std::cos(angle), 0.0f, std::sin(angle)};
}

std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  mesh.vertices.push_back({position, normal, uv});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

/// A unit square centred on `centre`, facing `normal`, with u along `across`.
void AddSquare(MeshData& mesh, glm::vec3 centre, glm::vec3 normal, glm::vec3 across) {
  const glm::vec3 up = glm::cross(normal, across);  // across x up = normal: counter-clockwise
  const glm::vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (glm::vec2 corner : corners) {
    AddVertex(mesh, centre + (corner.x - 0.5f) * across + (corner.y - 0.5f) * up, normal, corner);
  }
  AddTriangle(mesh, first, first + 1, first + 2);
  AddTriangle(mesh, first, first + 2, first + 3);
}

void AddBox(MeshData& mesh) {
  const struct {
    glm::vec3 normal, across;
  } faces[] = {
      {{1, 0, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {-1, 0, 0}},
  };
  for (const auto& face : faces) AddSquare(mesh, 0.5f * face.normal, face.normal, face.across);
}

/// A flat disc of radius 0.5 at height `y`, facing +y or -y, as a fan around its centre.
void AddDisc(MeshData& mesh, float y, bool facingUp, int segments) {
  const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
  const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  for (int s = 0; s < segments; ++s) {
    const glm::vec3 rim = kRadius * Around(static_cast<float>(s), segments);
    // Seen from its front the texture is not mirrored.
    AddVertex(mesh, rim + glm::vec3(0.0f, y, 0.0f), normal,
              {0.5f + (facingUp ? rim.x : -rim.x), 0.5f - rim.z});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t here = centre + 1 + static_cast<std::uint32_t>(s);
    const std::uint32_t next = centre + 1 + static_cast<std::uint32_t>((s + 1) % segments);
    if (facingUp) {
      AddTriangle(mesh, centre, next, here);
    } else {
      AddTriangle(mesh, centre, here, next);
    }
  }
}

/// Sweeps `rings` (bottom to top) once around y. A ring of radius 0 gets one vertex per
/// segment, halfway round it, so a tip keeps the side's smooth normals.
void AddLathe(MeshData& mesh, std::span<const Ring> rings) {
  std::vector<std::uint32_t> firsts;
  for (const Ring& ring : rings) {
    firsts.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
    const bool pole = ring.radius == 0.0f;
    for (int s = 0; s < (pole ? kSegments : kSegments + 1); ++s) {
      const float turn = static_cast<float>(s) + (pole ? 0.5f : 0.0f);
      const glm::vec3 around = Around(turn, kSegments);
      AddVertex(mesh, ring.radius * around + glm::vec3(0.0f, ring.y, 0.0f),
                ring.normal.x * around + glm::vec3(0.0f, ring.normal.y, 0.0f),
                {turn / kSegments, ring.y + 0.5f});
    }
  }
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    const bool lowerPole = rings[i].radius == 0.0f;
    const bool upperPole = rings[i + 1].radius == 0.0f;
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      const std::uint32_t lower = firsts[i] + s;
      const std::uint32_t upper = firsts[i + 1] + s;
      // Up the side, then round it: counter-clockwise seen from outside.
      if (!upperPole) AddTriangle(mesh, lower, upper, upper + 1);
      if (!lowerPole) AddTriangle(mesh, lower, upperPole ? upper : upper + 1, lower + 1);
    }
  }
}

/// The ring `step` of `steps` along a half-ellipse from its bottom pole to its top pole: 0.5
/// wide, `halfHeight` tall each side of `centreY`. Its normal is the ellipse's gradient.
Ring EllipseRing(int step, int steps, float halfHeight, float centreY) {
  const float angle = glm::pi<float>() * static_cast<float>(step) / static_cast<float>(steps);
  // The poles are exact, so they are recognised as poles.
  const float out = step == 0 || step == steps ? 0.0f : std::sin(angle);
  const float up = -std::cos(angle);
  return {kRadius * out, centreY + halfHeight * up,
          glm::normalize(glm::vec2(out / kRadius, up / halfHeight))};
}

void AddSphere(MeshData& mesh) {
  std::vector<Ring> rings;
  for (int step = 0; step <= kSphereSteps; ++step) {
    rings.push_back(EllipseRing(step, kSphereSteps, kRadius, 0.0f));
  }
  AddLathe(mesh, rings);
}

void AddCapsule(MeshData& mesh) {
  constexpr int kSteps = 2 * kCapsuleCapSteps;
  constexpr float kCapHeight = 0.25f;
  std::vector<Ring> rings;
  // The strip between the two rims is the straight side.
  for (int step = 0; step <= kSteps; ++step) {
    const bool lowerCap = step <= kCapsuleCapSteps;
    rings.push_back(EllipseRing(step, kSteps, kCapHeight, lowerCap ? -kCapHeight : kCapHeight));
    if (step == kCapsuleCapSteps)
      rings.push_back(EllipseRing(step, kSteps, kCapHeight, kCapHeight));
  }
  AddLathe(mesh, rings);
}

void AddCylinder(MeshData& mesh) {
  const Ring rings[] = {{kRadius, -0.5f, {1.0f, 0.0f}}, {kRadius, 0.5f, {1.0f, 0.0f}}};
  AddLathe(mesh, rings);
  AddDisc(mesh, -0.5f, false, kSegments);
  AddDisc(mesh, 0.5f, true, kSegments);
}

void AddCone(MeshData& mesh) {
  // The side r = 0.25 - y / 2 has the gradient (1, 1/2) in (r, y).
  const glm::vec2 side = glm::normalize(glm::vec2(2.0f, 1.0f));
  const Ring rings[] = {{kRadius, -0.5f, side}, {0.0f, 0.5f, side}};
  AddLathe(mesh, rings);
  AddDisc(mesh, -0.5f, false, kSegments);
}

}  // namespace

MeshData BuildPrimitive(engine::Primitive primitive) {
  MeshData mesh;
  switch (primitive) {
    case engine::Primitive::kBox:
      AddBox(mesh);
      break;
    case engine::Primitive::kCylinder:
      AddCylinder(mesh);
      break;
    case engine::Primitive::kSphere:
      AddSphere(mesh);
      break;
    case engine::Primitive::kCapsule:
      AddCapsule(mesh);
      break;
    case engine::Primitive::kCone:
      AddCone(mesh);
      break;
    case engine::Primitive::kQuad:
      AddSquare(mesh, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
      break;
    case engine::Primitive::kDisc:
      AddDisc(mesh, 0.0f, true, kDiscSegments);
      break;
  }
  return mesh;
}

bool HasFlatFaces(engine::Primitive primitive) {
  return primitive == engine::Primitive::kBox || primitive == engine::Primitive::kQuad ||
         primitive == engine::Primitive::kDisc;
}

MeshData BuildDynamicMesh(const engine::Mesh& mesh) {
  const std::size_t count = mesh.vertices.size();
  const bool hasUvs = mesh.uvs.size() == count;
  MeshData data;
  data.vertices.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    data.vertices.push_back(
        {mesh.vertices[i], glm::vec3(0.0f), hasUvs ? mesh.uvs[i] : glm::vec2(0.0f)});
  }
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const std::uint32_t corners[] = {mesh.triangles[t], mesh.triangles[t + 1],
                                     mesh.triangles[t + 2]};
    if (corners[0] >= count || corners[1] >= count || corners[2] >= count) continue;
    data.indices.insert(data.indices.end(), std::begin(corners), std::end(corners));
    const glm::vec3 a = mesh.vertices[corners[0]];
    // Twice the face's area along its front normal, so larger faces weigh more.
    const glm::vec3 area = glm::cross(mesh.vertices[corners[1]] - a, mesh.vertices[corners[2]] - a);
    for (std::uint32_t corner : corners) data.vertices[corner].normal += area;
  }
  for (MeshVertex& vertex : data.vertices) {
    const float length = glm::length(vertex.normal);
    // Overflowing or NaN sums and lone vertices point up rather than nowhere.
    vertex.normal = std::isfinite(length) && length > 0.0f ? vertex.normal / length
                                                           : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return data;
}

}  // namespace render
