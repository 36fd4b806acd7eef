/*
 * Registers the reader of the "animation" section and the Animator component's type with the given
 * registry.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animation_reader.h"
#include "engine/animation/animator.h"
#include "engine/scene/type_registry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
  registry.AddSection("animation", &ReadAnimationSection);
  Animator::Register(registry);
}

}  // namespace engine
