/*
 * Turns a text key into the object, component and field it names, in that order, each step
 * searching what the one before found. `found` is filled along the way, so it is complete only
 * when the result is true.
 */
#include "scene/field_override.h"

#include <string>

namespace engine {

bool FindFieldOverride(GameObject& instance, std::string_view key, ReadContext& context,
                       FieldOverride& found) {
  // Split at the last colon, so that an object name in the path may itself contain one.
  const std::size_t colon = key.rfind(':');
  const std::string_view path = colon == std::string_view::npos ? "" : key.substr(0, colon);
  const std::string_view member = colon == std::string_view::npos ? key : key.substr(colon + 1);
  const std::size_t dot = member.find('.');
  // Refuses ":Box.size", "Box", ".size" and "Box.". The first dot ends the type name, so
  // "Box.size.x" asks for the field "size.x".
  if ((colon != std::string_view::npos && path.empty()) || dot == std::string_view::npos ||
      dot == 0 || dot + 1 == member.size()) {
    return context.Expected(
        "\"Child/Path:Component.field\", or \"Component.field\" for the instance itself");
  }
  Transform* at = context.FindBelow(instance.transform(), path);
  if (!at) return context.Fail("the instance has no object at \"" + std::string(path) + "\"");
  const std::string typeName(member.substr(0, dot));
  const ComponentTypeInfo* type = context.types().Find(typeName);
  if (!type) return context.Fail("unknown component type \"" + typeName + "\"");
  found.object = &at->gameObject();
  found.component = nullptr;
  for (const auto& component : found.object->components()) {
    if (type->Matches(*component)) {
      found.component = component.get();
      break;
    }
  }
  if (!found.component) return context.Fail("\"" + found.object->path() + "\" has no " + typeName);
  found.field = type->FindField(member.substr(dot + 1));
  if (!found.field) return context.Fail("unknown field of " + typeName);
  return true;
}

}  // namespace engine
