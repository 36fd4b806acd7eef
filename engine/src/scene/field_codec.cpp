/*
 * Converts colours, rotations and object references between scene JSON and their values in memory.
 * Readers report a problem through the ReadContext and return false, or null where they return a
 * pointer; writers return the JSON. A reference is read in two steps: CheckReferenceShape judges
 * the form alone, then ResolveReference finds the object and, for a field that takes a component,
 * has PickComponent choose it. The second step reads the members without testing their types and
 * has no case for null, so both must be dealt with before it.
 */
#include "engine/scene/field_codec.h"

#include <cstdio>

#include "engine/scene/rotation.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine::detail {

// Elements are stored as they are read, so a failure at the third leaves the first two
// overwritten. Callers pass a local and copy it to the field only on success.
bool ReadNumbers(const nlohmann::json& json, float* out, std::size_t count, ReadContext& context,
                 std::string_view expected) {
  if (!json.is_array() || json.size() != count) return context.Expected(expected);
  for (std::size_t i = 0; i < count; ++i) {
    // Named, so that it lives until the element has been read.
    auto scope = context.At(i);
    if (!Codec<float>::Read(json[i], out[i], context)) return false;
  }
  return true;
}

bool ReadColor(const nlohmann::json& json, Color& value, ReadContext& context) {
  constexpr std::string_view kExpected = "a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]";
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    const std::optional<Color> parsed =
        text.starts_with('#') ? ParseHexColor(std::string_view(text).substr(1)) : std::nullopt;
    if (!parsed) return context.Expected(kExpected);
    value = *parsed;
    return true;
  }
  if (!json.is_array() || (json.size() != 3 && json.size() != 4)) {
    return context.Expected(kExpected);
  }
  // With three elements the fourth keeps its 1, an opaque alpha.
  float channels[4] = {1, 1, 1, 1};
  if (!ReadNumbers(json, channels, json.size(), context, kExpected)) return false;
  value = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Channels outside 0 to 1 are clamped and the rest rounded to 255 steps, so a colour may not read
// back exactly: 0.5 gives 127.5, rounded to 128 and written as 80.
nlohmann::json WriteColor(const Color& value) {
  // Holds the '#', eight hex digits and the terminating zero.
  char text[10];
  const auto byte = [](float channel) {
    return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(value.r), byte(value.g), byte(value.b),
                byte(value.a));
  return std::string(text);
}

bool ReadRotation(const nlohmann::json& json, glm::quat& value, ReadContext& context) {
  glm::vec3 degrees;
  if (!ReadNumbers(json, &degrees.x, 3, context, "Euler angles in degrees, [x, y, z]")) {
    return false;
  }
  value = Euler(degrees);
  return true;
}

nlohmann::json WriteRotation(const glm::quat& value) {
  const glm::vec3 degrees = EulerAngles(value);
  // Three plain numbers in braces make a JSON array.
  return {degrees.x, degrees.y, degrees.z};
}

bool CheckReferenceShape(const nlohmann::json& json, ReadContext& context) {
  constexpr std::string_view kExpected =
      "a reference: {\"ref\": PATH}, {\"ref\": PATH, \"component\": TYPE}, "
      "{\"ref\": PATH, \"component\": TYPE, \"index\": N}, {\"template\": NAME} or null";
  if (json.is_null()) return true;
  if (!json.is_object()) return context.Expected(kExpected);
  const bool byPath = json.contains("ref") && json["ref"].is_string();
  const bool byTemplate = json.contains("template") && json["template"].is_string();
  // Equal when both are strings or neither is, so naming both a path and a template is refused, as
  // is an empty object.
  if (byPath == byTemplate) return context.Expected(kExpected);
  for (const auto& [key, item] : json.items()) {
    if (key != "ref" && key != "template" && key != "component" && key != "index") {
      return context.Expected(kExpected);
    }
    if (key == "component" && !item.is_string()) return context.Expected(kExpected);
    // The parser stores 2 as unsigned, but not -1 or 2.0. An index counts within a type, so it
    // needs the component's name.
    if (key == "index" && (!item.is_number_unsigned() || !json.contains("component"))) {
      return context.Expected(kExpected);
    }
  }
  return true;
}

bool ResolveReference(const nlohmann::json& json, ComponentTest accepts, Object*& found,
                      ReadContext& context) {
  GameObject* object = nullptr;
  if (json.contains("template")) {
    const std::string name = json["template"].get<std::string>();
    object = const_cast<GameObject*>(context.scene().FindTemplate(name));
    if (!object) return context.Fail("no template is named \"" + name + "\"");
  } else {
    const std::string path = json["ref"].get<std::string>();
    object = context.FindObject(path);
    if (!object) {
      std::string message = "no object at \"" + path + "\"";
      // A relative path means little without the object it starts from.
      if (ReadContext::IsRelative(path) && context.holder()) {
        message += " from \"" + context.holder()->path() + "\"";
      }
      return context.Fail(message);
    }
  }
  const std::string type = json.contains("component") ? json["component"].get<std::string>() : "";
  // Without a test the field takes the object itself.
  if (!accepts) {
    if (!type.empty()) return context.Fail("this field takes an object, not a component");
    found = object;
    return true;
  }
  const std::size_t index = json.contains("index") ? json["index"].get<std::size_t>() : 0;
  found = PickComponent(*object, type, index, context, accepts);
  return found != nullptr;
}

Object* PickComponent(GameObject& object, std::string_view type, std::size_t index,
                      ReadContext& context, ComponentTest accepts) {
  const ComponentTypeInfo* info = nullptr;
  if (!type.empty()) {
    info = context.types().Find(type);
    if (!info) {
      context.Fail("unknown component type \"" + std::string(type) + "\"");
      return nullptr;
    }
  }
  // The first of the type that fits; with an index, exactly the one at it, which must fit.
  std::size_t matches = 0;
  for (const auto& component : object.components()) {
    if (info && !info->Matches(*component)) continue;
    // Matches are counted whether or not they fit. Index 1 passes over the first match and chooses
    // the second; index 0 cannot be told from a missing one, so it goes on past misfits.
    const bool chosen = index == 0 || matches == index;
    ++matches;
    if (chosen && accepts(*component)) return component.get();
    // The count already includes this one, so the error below is the misfit, not a missing index.
    if (chosen && index > 0) break;
  }
  if (info && matches == 0) {
    context.Fail("\"" + object.path() + "\" has no " + std::string(type));
  } else if (info && index >= matches) {
    context.Fail("\"" + object.path() + "\" has " + std::to_string(matches) + " " +
                 std::string(type) + ", no index " + std::to_string(index));
  } else if (info) {
    context.Fail("a " + std::string(type) + " does not fit this field");
  } else {
    context.Fail("\"" + object.path() + "\" has no component that fits this field");
  }
  return nullptr;
}

nlohmann::json WriteReference(const Object* target) {
  if (!target) return nullptr;
  if (const auto* object = dynamic_cast<const GameObject*>(target)) {
    // A list of one string-keyed pair becomes a JSON object.
    return {{"ref", object->path()}};
  }
  const auto* component = dynamic_cast<const Component*>(target);
  const ComponentTypeInfo* info = TypeRegistry::Global().Find(*component);
  nlohmann::json out = {{"ref", component->gameObject().path()}};
  if (!info) return out;
  out["component"] = info->name();
  // Counts with the same Matches test as PickComponent, so the second of a type is written as 1.
  // The first gets no index, which reads as 0.
  std::size_t index = 0;
  for (const auto& other : component->gameObject().components()) {
    if (other.get() == component) break;
    if (info->Matches(*other)) ++index;
  }
  if (index > 0) out["index"] = index;
  return out;
}

// A target outside the map gives null, not the target itself.
Object* Remapped(const Object* target, const CloneMap& map) {
  auto it = map.find(target);
  return it == map.end() ? nullptr : it->second;
}

GameObject* AsGameObject(Object* object) { return dynamic_cast<GameObject*>(object); }

}  // namespace engine::detail
