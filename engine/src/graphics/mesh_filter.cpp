/*
 * Holds the shape an object draws: either a named primitive or a mesh supplied by code, with
 * dynamic_ telling which. The setters raise version_ when they change the shape, so a reader can
 * compare versions to notice it. A refused mesh or set of texture coordinates is logged and leaves
 * the old data in place.
 */
#include "engine/graphics/mesh_filter.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

void MeshFilter::Register(TypeRegistry& registry) {
  registry.Add<MeshFilter>("MeshFilter").Field("primitive", &MeshFilter::primitive_);
}

void MeshFilter::SetPrimitive(Primitive primitive) {
  // primitive_ keeps its old value while a code mesh is in use, so an equal primitive still counts
  // as a change then.
  if (!dynamic_ && primitive == primitive_) return;
  primitive_ = primitive;
  dynamic_ = false;
  mesh_ = Mesh();
  ++version_;
}

bool MeshFilter::SetMesh(Mesh mesh) {
  std::string problem;
  // Seven indices are refused, while an empty list passes.
  if (mesh.triangles.size() % 3 != 0) {
    problem = "its " + std::to_string(mesh.triangles.size()) + " indices are not whole triangles";
  } else if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.vertices.size()) {
    problem = "it has " + std::to_string(mesh.uvs.size()) + " texture coordinates for " +
              std::to_string(mesh.vertices.size()) + " vertices";
  } else {
    for (std::uint32_t index : mesh.triangles) {
      // With 4 vertices the valid indices are 0 to 3. Checking them all here means an accepted
      // mesh has no index past its vertices.
      if (index >= mesh.vertices.size()) {
        problem = "a triangle names vertex " + std::to_string(index) + " of " +
                  std::to_string(mesh.vertices.size());
        break;
      }
    }
  }
  if (!problem.empty()) {
    world().log().Error("MeshFilter \"" + gameObject().path() + "\": mesh refused: " + problem);
    return false;
  }
  mesh_ = std::move(mesh);
  dynamic_ = true;
  ++version_;
  return true;
}

bool MeshFilter::SetUvs(const std::vector<glm::vec2>& uvs) {
  std::string problem;
  if (!dynamic_) {
    problem = "it draws a primitive, not a mesh from code";
  } else if (uvs.size() != mesh_.vertices.size()) {
    problem = "it has " + std::to_string(uvs.size()) + " texture coordinates for " +
              std::to_string(mesh_.vertices.size()) + " vertices";
  }
  if (!problem.empty()) {
    world().log().Error("MeshFilter \"" + gameObject().path() +
                        "\": texture coordinates refused: " + problem);
    return false;
  }
  // Equal coordinates succeed without raising version_, so readers see no change.
  if (uvs == mesh_.uvs) return true;
  mesh_.uvs.assign(uvs.begin(), uvs.end());
  ++version_;
  return true;
}

}  // namespace engine
