/*
 * Registers the graphics components in one call, each through its own static Register; a component
 * added to this group needs a line here too.
 */
#include "engine/graphics/graphics_types.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"

namespace engine {

void RegisterGraphicsTypes(TypeRegistry& registry) {
  Camera::Register(registry);
  Light::Register(registry);
  MeshFilter::Register(registry);
  MeshRenderer::Register(registry);
  ParticleSystem::Register(registry);
}

}  // namespace engine
