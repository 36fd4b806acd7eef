#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/graphics/mesh_filter.h"
#include "render/gl/gl.h"
#include "render/scene/primitive_mesh.h"
#include "render/scene/scene_frame.h"

namespace render {

/// One mesh on the GPU: its vertex array (positions, normals, uvs at locations 0-2), vertex and
/// index buffers.
struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

/// The meshes the scene pass draws: every primitive, built once, and each renderer's mesh from
/// code, uploaded again only when its version changes and freed once its filter is gone.
class MeshCache {
 public:
  /// Needs a current context.
  MeshCache();
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// The mesh for `key` from this frame's scene; null for an empty one.
  const GpuMesh* Find(const MeshKey& key);
  /// Frees meshes whose filters are gone; call once a frame.
  void DropGone();

 private:
  struct Dynamic {
    engine::Ref<const engine::MeshFilter> filter;
    std::uint64_t version = 0;
    GpuMesh mesh;
  };

  static GpuMesh Upload(const MeshData& data);
  static void Free(GpuMesh& mesh);

  std::array<GpuMesh, 7> primitives_;
  std::unordered_map<const engine::MeshFilter*, Dynamic> dynamic_;
};

}  // namespace render
