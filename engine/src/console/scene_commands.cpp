/*
 * Gives the console commands that look into a running scene and act on it. A command finds a
 * component type in the global registry, then an object by path, or by "*" for the first active
 * match, and then calls a method or reads fields through the registered type information. Failures
 * travel back as an error text that the command turns into its answer. The commands and the state
 * provider hold a reference to the console's world, so that world must outlive their use.
 */
#include "engine/console/scene_commands.h"

#include <map>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/charconv.h"
#include "engine/core/quote.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

/// The component of `type` on the object at `path`, or on the first active object that has one
/// when `path` is "*"; null with `error` set when there is none.
Component* FindComponent(World& world, const std::string& path, const ComponentTypeInfo& type,
                         std::string& error) {
  // The first match in the object's component order; further components of the same type cannot be
  // reached by these commands.
  const auto first = [&type](const GameObject& object) -> Component* {
    for (const auto& component : object.components()) {
      if (type.Matches(*component)) return component.get();
    }
    return nullptr;
  };
  if (path == "*") {
    // Objects are tried in the scene's order. Only their activity is tested, not whether the
    // component is enabled.
    for (GameObject* object : world.scene().objects()) {
      if (!object->activeInHierarchy()) continue;
      if (Component* found = first(*object)) return found;
    }
    error = "no active object has a " + type.name();
    return nullptr;
  }
  GameObject* object = world.scene().Find(path);
  if (!object) {
    error = "no object at " + Quote(path);
    return nullptr;
  }
  Component* found = first(*object);
  if (!found) error = Quote(path) + " has no " + type.name();
  return found;
}

// The registered type called `name`; null with `error` set when there is none.
const ComponentTypeInfo* FindType(const std::string& name, std::string& error) {
  const ComponentTypeInfo* type = TypeRegistry::Global().Find(name);
  if (!type) error = "no component type is named " + Quote(name);
  return type;
}

/// A console word as a method argument: a whole number, a number, true or false, else text.
nlohmann::json ArgumentOf(const std::string& word) {
  // Whole numbers are tried first, so "5" stays an integer while "5.0" becomes a float. Parsing
  // must reach the end of the word, which leaves "5x" as text.
  int whole = 0;
  const char* end = word.data() + word.size();
  if (auto [at, failure] = chars::from_chars(word.data(), end, whole);
      failure == std::errc() && at == end) {
    return whole;
  }
  // Also takes whole numbers too large for an int, such as 3000000000. Words that do not give a
  // finite number fall through and stay text.
  float number = 0.0f;
  if (auto [at, failure] = chars::from_chars(word.data(), end, number);
      failure == std::errc() && at == end && std::isfinite(number)) {
    return number;
  }
  if (word == "true") return true;
  if (word == "false") return false;
  return word;
}

// Splits at runs of spaces and tabs. Quotes have no special meaning, so a text argument cannot
// contain a blank.
std::vector<nlohmann::json> ArgumentsOf(const std::string& rest) {
  std::vector<nlohmann::json> arguments;
  std::size_t at = 0;
  while (at < rest.size()) {
    const std::size_t start = rest.find_first_not_of(" \t", at);
    if (start == std::string::npos) break;
    // The last word has no blank after it, and the npos found there is cut to the length. For "3
    // on" the words are [0, 1) and [3, 5), giving the number 3 and the text "on".
    const std::size_t stop = std::min(rest.find_first_of(" \t", start), rest.size());
    arguments.push_back(ArgumentOf(rest.substr(start, stop - start)));
    at = stop;
  }
  return arguments;
}

/// Calls `method` of the component found by `path` and `typeName`, and answers with its result.
std::string Call(World& world, const std::string& path, const std::string& typeName,
                 const std::string& methodName, const std::vector<nlohmann::json>& arguments) {
  std::string error;
  const ComponentTypeInfo* type = FindType(typeName, error);
  // When the type is unknown the object search is skipped, so `error` still holds the message from
  // FindType.
  Component* component = type ? FindComponent(world, path, *type, error) : nullptr;
  if (!component) return Console::Error(error);
  const MethodInfo* method = type->FindMethod(methodName);
  if (!method) return Console::Error(typeName + " has no method " + Quote(methodName));
  // An empty optional means the call failed and `error` says why. A JSON null is a success without
  // a result, answered with kOk.
  const std::optional<nlohmann::json> result = method->invoke(*component, arguments, error);
  if (!result) return Console::Error(typeName + "." + methodName + ": " + error);
  return result->is_null() ? std::string(Console::kOk) : Console::Dump(*result);
}

}  // namespace

void AddSceneCommands(Console& console) {
  World& world = console.world();

  console.Register(
      "teleport", {{"X", Console::kNumber}, {"Z", Console::kNumber}},
      "puts the object tagged Player at (X, its height, Z)",
      [&world](const Console::Arguments& args) {
        GameObject* player = world.scene().FindWithTag("Player");
        if (!player) return Console::Error("teleport: no active object is tagged Player");
        Transform& transform = player->transform();
        // The height is kept: a player at (0, 1.5, 0) sent to 3 and -7 ends at (3, 1.5, -7).
        transform.SetPosition({args.number(0), transform.position().y, args.number(1)});
        return std::string(Console::kOk);
      });

  console.Register("press", {{"PATH", Console::kText}},
                   "clicks the button at PATH (* for the first active one)",
                   [&world](const Console::Arguments& args) {
                     // With "*" this takes the first active object that has a Button, without
                     // asking whether that button accepts clicks.
                     const std::string answer = Call(world, args.text(0), "Button", "Click", {});
                     // Click reports a refusal as a false result, which Call passes on as an
                     // ordinary answer; here it becomes an error, so a script can tell that
                     // nothing was clicked. Other answers, such as an unknown path, are already
                     // errors and pass through unchanged.
                     if (answer == "false") {
                       return Console::Error("press: " + Quote(args.text(0)) +
                                             " does not take clicks now (not interactable, or "
                                             "disabled)");
                     }
                     return answer == "true" ? std::string(Console::kOk) : answer;
                   });

  // The method runs on the live component, so its effects on the scene stay. ARGS may be empty,
  // which calls it with no arguments.
  console.Register("call",
                   {{"PATH", Console::kWord},
                    {"COMPONENT", Console::kWord},
                    {"METHOD", Console::kWord},
                    {"ARGS", Console::kRest}},
                   "calls a registered method and answers with its result",
                   [&world](const Console::Arguments& args) {
                     return Call(world, args.text(0), args.text(1), args.text(2),
                                 ArgumentsOf(args.text(3)));
                   });

  console.Register(
      "get", {{"PATH", Console::kWord}, {"COMPONENT", Console::kWord}, {"FIELD", Console::kWord}},
      "a registered field's value, as JSON", [&world](const Console::Arguments& args) {
        std::string error;
        const ComponentTypeInfo* type = FindType(args.text(1), error);
        Component* component = type ? FindComponent(world, args.text(0), *type, error) : nullptr;
        if (!component) return Console::Error("get: " + error);
        const auto* field = type->FindField(args.text(2));
        if (!field) {
          return Console::Error("get: " + type->name() + " has no field " + Quote(args.text(2)));
        }
        // The field's Write turns its value into JSON; the component is what it reads from.
        return Console::Dump(field->Write(*component));
      });

  console.Register("inspect", {{"PATH", Console::kWord}, {"COMPONENT", Console::kWord}},
                   "every registered field of the component, as a JSON object",
                   [&world](const Console::Arguments& args) {
                     std::string error;
                     const ComponentTypeInfo* type = FindType(args.text(1), error);
                     Component* component =
                         type ? FindComponent(world, args.text(0), *type, error) : nullptr;
                     if (!component) return Console::Error("inspect: " + error);
                     // The ordered object keeps insertion order: "enabled" first, then the fields
                     // in the order the type lists them.
                     nlohmann::ordered_json fields = nlohmann::ordered_json::object();
                     fields["enabled"] = component->enabled();
                     for (const auto& field : type->fields())
                       fields[field.name] = field.Write(*component);
                     return Console::Dump(fields);
                   });

  console.Register("objects", {{"PREFIX", Console::kRest}},
                   "every object whose path starts with PREFIX: path, active, position",
                   [&world](const Console::Arguments& args) {
                     nlohmann::ordered_json list = nlohmann::ordered_json::array();
                     for (GameObject* object : world.scene().objects()) {
                       std::string path = object->path();
                       // A plain comparison of characters, not of path segments: "Shop" also lists
                       // "Shopkeeper". An empty prefix lists all objects, inactive ones included.
                       if (!path.starts_with(args.text(0))) continue;
                       // The position in the world, not relative to the parent.
                       const glm::vec3 p = object->transform().position();
                       list.push_back({{"path", std::move(path)},
                                       {"active", object->activeInHierarchy()},
                                       {"position", {p.x, p.y, p.z}}});
                     }
                     return Console::Dump(list);
                   });

  console.Register("work", {},
                   "the work done since the start, to tell what grows with time or crowds: "
                   "frames, components the per-frame passes visited, colliders the broadphase "
                   "looked at, character controller sub-steps, world matrices computed",
                   [&world](const Console::Arguments&) {
                     // These are running totals, so a rate comes from two answers: 600 more frames
                     // and 6000 more components visited make 10 a frame.
                     nlohmann::ordered_json work;
                     work["frames"] = world.time().frameCount();
                     work["componentsVisited"] = world.scene().componentsVisited();
                     work["collidersVisited"] = world.physics().collidersVisited();
                     work["controllerSubSteps"] = world.physics().controllerSubSteps();
                     work["worldMatricesComputed"] = world.scene().worldMatricesComputed();
                     return Console::Dump(work);
                   });

  // Adds the number of active objects per tag to the console's state, leaving out untagged ones. A
  // tag whose objects are all inactive is absent rather than 0, and the map lists the tags in
  // sorted order.
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    std::map<std::string, int> tags;
    for (GameObject* object : world.scene().objects()) {
      if (object->activeInHierarchy() && !object->CompareTag(GameObject::kUntagged))
        ++tags[object->tag()];
    }
    state["tags"] = tags;
  });
}

}  // namespace engine
