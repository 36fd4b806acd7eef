#pragma once

#include <string_view>

#include "engine/scene/type_registry.h"

namespace engine {

/// The field an instance's "set" key names: "Pad:MeshRenderer.material" the `material` of the
/// first MeshRenderer on the object at "Pad" below the instance, "WarehousePlace.id" one on the
/// instance itself.
struct FieldOverride {
  GameObject* object = nullptr;
  Component* component = nullptr;
  const FieldInfo<Component>* field = nullptr;
};

/// False, with the error recorded, for a malformed key or one whose object, component or field
/// does not exist.
bool FindFieldOverride(GameObject& instance, std::string_view key, ReadContext& context,
                       FieldOverride& found);

}  // namespace engine
