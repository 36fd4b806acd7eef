#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

class TypeRegistry;

/// Shapes the renderer builds itself, each fitting a unit cube centred on the object (the quad
/// and the disc lie flat in x-z, facing up); the transform's scale sizes them.
enum class Primitive { kBox, kCylinder, kSphere, kCapsule, kCone, kQuad, kDisc };

template <>
struct EnumNames<Primitive> {
  static constexpr std::array<std::pair<std::string_view, Primitive>, 7> kNames{{
      {"box", Primitive::kBox},
      {"cylinder", Primitive::kCylinder},
      {"sphere", Primitive::kSphere},
      {"capsule", Primitive::kCapsule},
      {"cone", Primitive::kCone},
      {"quad", Primitive::kQuad},
      {"disc", Primitive::kDisc},
  }};
};

/// A mesh made by code, in the object's local space.
struct Mesh {
  std::vector<glm::vec3> vertices;
  /// Three vertex indices per triangle, counter-clockwise seen from the front.
  std::vector<std::uint32_t> triangles;
  /// One per vertex, or none.
  std::vector<glm::vec2> uvs;
};

/// The shape a `MeshRenderer` draws: a primitive named in the scene file, or a mesh set from
/// code. `version()` changes with every change of shape, so a renderer re-uploads only then.
class MeshFilter : public Component {
 public:
  static void Register(TypeRegistry& registry);

  Primitive primitive() const { return primitive_; }
  /// Drops any mesh set from code.
  void SetPrimitive(Primitive primitive);

  /// Replaces the shape with `mesh`. A mesh whose triangles are incomplete or name a missing
  /// vertex, or whose texture coordinates do not match its vertices, is logged and refused: the
  /// shape stays as it was and this returns false.
  bool SetMesh(Mesh mesh);
  /// Replaces only the texture coordinates of the mesh set from code, one per vertex: the cheap
  /// per-frame change (an arrow stretching its pattern). Coordinates equal to the current ones
  /// are no change. Without a mesh from code, or with a count that does not match the vertices,
  /// this is logged and refused, keeping the shape as it was, and returns false.
  bool SetUvs(const std::vector<glm::vec2>& uvs);
  /// True once a mesh from code has replaced the primitive.
  bool dynamic() const { return dynamic_; }
  /// Empty unless `dynamic()`.
  const Mesh& mesh() const { return mesh_; }

  std::uint64_t version() const { return version_; }

 private:
  Primitive primitive_ = Primitive::kBox;
  bool dynamic_ = false;
  Mesh mesh_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
