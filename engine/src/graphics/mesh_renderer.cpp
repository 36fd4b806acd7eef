/*
 * Publishes a renderer's material and shadow settings to the type registry by name.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/scene/type_registry.h"

namespace engine {

void MeshRenderer::Register(TypeRegistry& registry) {
  registry.Add<MeshRenderer>("MeshRenderer")
      .Field("material", &MeshRenderer::material)
      .Field("shadow", &MeshRenderer::shadow);
}

}  // namespace engine
