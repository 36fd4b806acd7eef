#include "engine/scene/type_registry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry&) {}

}  // namespace engine
