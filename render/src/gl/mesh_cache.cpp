/*
 * Keeps meshes on the GPU so that a frame only looks them up. Primitives are all uploaded at
 * construction, while a mesh set from code is uploaded when Find first meets its filter and again
 * when its version changes. DropGone frees the meshes of filters that no longer exist.
 * Construction, lookup and destruction all make GL calls, so the context must be current for each.
 */
#include "render/gl/mesh_cache.h"

#include <cstddef>

namespace render {

MeshCache::MeshCache() {
  // The slot is the enum's numeric value, the same cast Find uses to look it up.
  for (std::size_t i = 0; i < primitives_.size(); ++i) {
    primitives_[i] = Upload(BuildPrimitive(static_cast<engine::Primitive>(i)));
  }
}

MeshCache::~MeshCache() {
  for (GpuMesh& mesh : primitives_) Free(mesh);
  for (auto& [filter, entry] : dynamic_) Free(entry.mesh);
}

// Null means there is nothing to draw. An empty mesh still gets a vertex array, so it is not
// rebuilt on every call, only once its version changes.
const GpuMesh* MeshCache::Find(const MeshKey& key) {
  if (!key.dynamic) return &primitives_[static_cast<std::size_t>(key.primitive)];
  // Creates a blank entry for a filter not seen before, which the check below then fills.
  Dynamic& entry = dynamic_[key.dynamic];
  // A filter made where a gone one lived must not inherit its mesh.
  if (entry.filter.get() != key.dynamic || entry.version != key.dynamic->version() ||
      !entry.mesh.vertexArray) {
    Free(entry.mesh);
    entry.filter = engine::Ref<const engine::MeshFilter>(key.dynamic);
    entry.version = key.dynamic->version();
    entry.mesh = Upload(BuildDynamicMesh(key.dynamic->mesh()));
  }
  return entry.mesh.indexCount > 0 ? &entry.mesh : nullptr;
}

void MeshCache::DropGone() {
  for (auto it = dynamic_.begin(); it != dynamic_.end();) {
    if (it->second.filter) {
      ++it;
      continue;
    }
    Free(it->second.mesh);
    // Erasing yields the next entry, so the loop must not advance again here.
    it = dynamic_.erase(it);
  }
}

GpuMesh MeshCache::Upload(const MeshData& data) {
  GpuMesh mesh;
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // 32 bytes: 12 of position, 12 of normal and 8 of uv.
  constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, BufferOffset(offsetof(MeshVertex, uv)));
  // Unbound so that a later index buffer binding cannot alter this mesh's array.
  glBindVertexArray(0);
  return mesh;
}

void MeshCache::Free(GpuMesh& mesh) {
  if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  // Clearing the names keeps a second Free from deleting objects that have since reused them.
  mesh = GpuMesh();
}

}  // namespace render
