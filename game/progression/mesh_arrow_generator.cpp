#include "game/progression/mesh_arrow_generator.h"

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rotation.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace game {

namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Shorter than this, an arrow has no direction to look along.
constexpr float kMinLength = 1e-5f;

}  // namespace

void MeshArrowGenerator::Register(engine::TypeRegistry& registry) {
  registry.Add<MeshArrowGenerator>("MeshArrowGenerator")
      .Method("SetVisibility", &MeshArrowGenerator::SetVisibility);
}

void MeshArrowGenerator::Awake() {
  _mesh = gameObject().GetComponent<engine::MeshFilter>();
  _meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!_mesh || !_meshRenderer) {
    world().log().Error("guide arrow \"" + gameObject().path() + "\": its object has no " +
                        (_mesh ? "MeshRenderer" : "MeshFilter") + "; the arrow is not drawn");
  }
  // A copy made by `Instantiate` arrives with its original's lists: build them afresh.
  _vertices = {{0.5f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}, {-0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f}};
  _triangles = {0, 1, 2, 0, 2, 3};
  _uv = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
  if (!_mesh) return;
  engine::Mesh mesh;
  mesh.vertices = _vertices;
  mesh.triangles.assign(_triangles.begin(), _triangles.end());
  mesh.uvs = _uv;
  _mesh->SetMesh(std::move(mesh));
}

void MeshArrowGenerator::SetPoints(glm::vec3 source, glm::vec3 destination) {
  engine::Transform& self = transform();
  const engine::Transform* parent = self.parent();
  glm::vec3 from = parent ? parent->InverseTransformPoint(source) : source;
  glm::vec3 to = parent ? parent->InverseTransformPoint(destination) : destination;
  from.y = to.y = kHeight;
  const glm::vec3 along = to - from;
  const float length = glm::length(along);
  // Points at infinity or NaN would carry into the pose and the renderer: keep the last pose.
  if (!Finite(from) || !Finite(to) || !std::isfinite(length)) return;
  self.SetLocalPosition(from);
  // Coinciding points look nowhere: keep the direction rather than snap to +z.
  if (length > kMinLength) self.SetLocalRotation(engine::LookRotation(along));
  UpdateMesh(length);
}

void MeshArrowGenerator::SetVisibility(bool on) {
  if (on == _enabled) return;
  _enabled = on;
  if (engine::MeshRenderer* renderer = _meshRenderer.get()) renderer->SetEnabled(on);
}

void MeshArrowGenerator::UpdateMesh(float length) {
  transform().SetLocalScale({kWidth, 1.0f, length});
  if (_uv.size() < 2) return;
  _uv[0] = {1.0f - length, 1.0f};
  _uv[1] = {1.0f - length, 0.0f};
  // Only onto the quad built here: a mesh someone else put in its place would refuse them, and
  // say so every frame.
  engine::MeshFilter* filter = _mesh.get();
  if (filter && filter->dynamic() && filter->mesh().vertices.size() == _uv.size()) {
    filter->SetUvs(_uv);
  }
}

}  // namespace game
