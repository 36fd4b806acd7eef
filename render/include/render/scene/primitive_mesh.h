#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/graphics/mesh_filter.h"

namespace render {

/// One corner of a lit triangle, in the object's local space.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;  // unit length
  glm::vec2 uv;
};

/// Triangles ready for upload: three indices each, counter-clockwise seen from the front.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

/// The shape of `primitive` within the unit cube centred on the origin, outward unit normals,
/// triangles counter-clockwise seen from outside, uvs in [0, 1]. Each is drawn instanced many
/// times a frame, so none has more than 800 triangles.
///  - box: flat faces, each with its own four vertices and the whole texture.
///  - cylinder: axis y, radius 0.5, height 1, with flat caps.
///  - sphere: radius 0.5, 24 segments by 16 rings.
///  - capsule: axis y; a side of radius 0.5 from y = -0.25 to 0.25 closed above and below by
///    half-ellipsoids 0.5 wide and 0.25 tall, shaded by the ellipsoid's own normals. The caps
///    flatten with the cube, so a transform scaled (0.8, 2, 0.8) gives round ends 0.4 wide and
///    0.5 tall on a body 1 tall: a rounded capsule.
///  - cone: base of radius 0.5 at y = -0.5 with a flat cap, tip at y = 0.5, smooth side.
///  - quad: 1 x 1 at y = 0 facing +y, v growing towards -z.
///  - disc: radius 0.5 at y = 0 facing +y, 32 segments.
/// Around the y axis, u grows with the angle from +x and v with height.
MeshData BuildPrimitive(engine::Primitive primitive);

/// Whether each triangle of `primitive` has one normal at all three corners (box, quad, disc).
/// Lit once per vertex, such a shape looks exactly as lit once per pixel, for far less work.
bool HasFlatFaces(engine::Primitive primitive);

/// A mesh set from code: its vertices and triangles, each normal averaged from the faces around
/// its vertex weighted by their area (straight up for a vertex no triangle gives a direction),
/// uvs copied or (0, 0) when there are none. A triangle naming a missing vertex and a trailing
/// incomplete one are dropped; `MeshFilter::SetMesh` refuses such meshes before they get here.
MeshData BuildDynamicMesh(const engine::Mesh& mesh);

}  // namespace render
