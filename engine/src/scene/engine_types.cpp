/*
 * Fills one registry with the engine's types by calling each subsystem's register function in
 * turn, graphics first and navigation last; a further subsystem needs its own call here.
 */
#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/graphics/graphics_types.h"
#include "engine/navigation/navigation_types.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterGraphicsTypes(registry);
  RegisterAudioTypes(registry);
  RegisterUiTypes(registry);
  RegisterAnimationTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterNavigationTypes(registry);
}

}  // namespace engine
