/*
 * Publishes a light's two colours to the type registry under fixed field names.
 */
#include "engine/graphics/light.h"

#include "engine/scene/type_registry.h"

namespace engine {

void Light::Register(TypeRegistry& registry) {
  registry.Add<Light>("Light")
      .Field("color", &Light::color)
      .Field("ambientColor", &Light::ambientColor);
}

}  // namespace engine
