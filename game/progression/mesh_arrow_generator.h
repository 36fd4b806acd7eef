#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class TypeRegistry;
}  // namespace engine

namespace game {

/// One guide arrow: a flat quad on the floor, built once from code, that `SetPoints`
/// places and stretches between two points. Its texture coordinates run along the arrow, one
/// unit of u per world unit, ending at u = 1 at the head, so a repeating texture stays aligned
/// with the head whatever the length.
class MeshArrowGenerator : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// The arrow's height: the Part fixes it at -0.3. It is a height in the parent's space, so an
  /// arrow under a lifted parent lies above a floor whose top is at 0; a root arrow stands at
  /// world height -0.3, as the Part says.
  static constexpr float kHeight = -0.3f;
  static constexpr float kWidth = 0.7f;

  /// Builds the quad from the tables of the Part and gives it to the object's `MeshFilter`.
  void Awake() override;

  /// Stands the arrow's tail at `source` and points it at `destination`, both world points whose
  /// heights are ignored, stretched to their horizontal distance. Points that are not finite
  /// leave the arrow as it was; points that coincide keep its direction and give it no length.
  void SetPoints(glm::vec3 source, glm::vec3 destination);
  /// Writes `on` to the renderer only when it differs from the last value set here, which starts
  /// false: a first `SetVisibility(false)` leaves the renderer as the scene set it.
  void SetVisibility(bool on);
  /// Stretches the arrow to `length` units: its scale, and the tail's texture coordinates.
  void UpdateMesh(float length);

  /// The mesh holder of the arrow's object, whose mesh this builds.
  engine::Ref<engine::MeshFilter> _mesh;
  /// Its enabled flag is the arrow's visibility.
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  std::vector<glm::vec3> _vertices;
  std::vector<int> _triangles;
  std::vector<glm::vec2> _uv;
  /// The last visibility set through `SetVisibility`.
  bool _enabled = false;
};

}  // namespace game
