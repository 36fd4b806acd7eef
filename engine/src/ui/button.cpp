/*
 * Loads, checks and runs the calls a button makes when clicked. Reading a binding happens in two
 * steps: the JSON shape is checked at once, while the method name and argument count wait in a
 * deferred check until the target reference can be followed. Click then looks up target and method
 * afresh for each binding, so one that no longer fits is reported and skipped while the rest still
 * run. A null argument means "no argument" in reading, writing and calling alike.
 */
#include "engine/ui/button.h"

#include "engine/core/world.h"
#include "engine/scene/read_context.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

constexpr std::string_view kBindingShape =
    "a click binding: {\"target\": {\"ref\": PATH, \"component\": TYPE}, \"method\": NAME, "
    "\"argument\": VALUE}";

/// The type scene files call `component` by, for messages and method lookup.
const ComponentTypeInfo* TypeOf(const TypeRegistry& types, const Component& component,
                                const nlohmann::json& target) {
  // A target that is not a JSON object contains no keys, so it goes straight to the lookup by the
  // component itself, as does a type name the registry does not know.
  if (target.contains("component")) {
    if (const ComponentTypeInfo* named = types.Find(target["component"].get<std::string>())) {
      return named;
    }
  }
  return types.Find(component);
}

}  // namespace

bool Codec<ClickBinding>::Read(const nlohmann::json& json, ClickBinding& value,
                               ReadContext& context) {
  if (!json.is_object() || !json.contains("target") || !json.contains("method")) {
    return context.Expected(kBindingShape);
  }
  // Starts from a fresh binding so that an argument left over from an earlier value cannot survive
  // when the JSON has no "argument" key.
  value = ClickBinding();
  for (const auto& [key, item] : json.items()) {
    auto scope = context.At(key);
    if (key == "target") {
      if (item.is_null()) return context.Expected("a reference to a component");
      if (!Codec<Ref<Component>>::Read(item, value.target, context)) return false;
    } else if (key == "method") {
      if (!Codec<std::string>::Read(item, value.method, context)) return false;
    } else if (key == "argument") {
      if (!item.is_number() && !item.is_string() && !item.is_boolean() && !item.is_null()) {
        return context.Expected("a number, a string or true/false");
      }
      value.argument = item;
    } else {
      return context.Fail("unknown key (expected target, method or argument)");
    }
  }
  // Runs after the target's own resolution, which was deferred first.
  auto scope = context.At("method");
  // The check keeps a reference to `value`, so the binding must stay at its address until the
  // deferred work has run. The target's JSON is copied instead, because TypeOf still needs its
  // "component" name by then.
  context.Defer([&value, target = json["target"]](ReadContext& later) {
    const Component* component = value.target.get();
    if (!component) return later.Fail("the target did not resolve");
    const ComponentTypeInfo* type = TypeOf(later.types(), *component, target);
    if (!type) return later.Fail("the target's type has no methods scene files can call");
    const MethodInfo* method = type->FindMethod(value.method);
    if (!method) return later.Fail(type->name() + " has no method \"" + value.method + "\"");
    // An explicit null counts like a missing argument. A method of arity 1 bound without one fails
    // with "takes 1 argument(s); the binding gives 0".
    const std::size_t given = value.argument.is_null() ? 0 : 1;
    if (method->arity != given) {
      return later.Fail(type->name() + "." + value.method + " takes " +
                        std::to_string(method->arity) + " argument(s); the binding gives " +
                        std::to_string(given));
    }
    return true;
  });
  return true;
}

nlohmann::json Codec<ClickBinding>::Write(const ClickBinding& value) {
  nlohmann::json out = {{"target", Codec<Ref<Component>>::Write(value.target)},
                        {"method", value.method}};
  if (!value.argument.is_null()) out["argument"] = value.argument;
  return out;
}

// Only the target refers to another object; the method name and the argument are plain data and
// stay as they are.
void Codec<ClickBinding>::Remap(ClickBinding& value, const CloneMap& map) {
  Codec<Ref<Component>>::Remap(value.target, map);
}

// Leaves out `clicked` and `reported_`: a copy starts without the original's listeners and gives
// its own warnings for broken bindings.
Button::Button(const Button& other)
    : Component(other), onClick(other.onClick), interactable_(other.interactable_) {}

// Click and SetInteractable are registered as methods, so a binding can name them and one button
// can press or disable another.
void Button::Register(TypeRegistry& registry) {
  registry.Add<Button>("Button")
      .Field("interactable", &Button::interactable_)
      .Field("onClick", &Button::onClick)
      .Method("Click", &Button::Click)
      .Method("SetInteractable", &Button::SetInteractable);
}

// Returns false, with nothing called, when the button cannot be pressed. True means the click was
// accepted, even if every binding was skipped or failed; `clicked` is raised after the bindings
// have run.
bool Button::Click() {
  if (!interactable_ || !enabled() || !gameObject().activeInHierarchy()) return false;
  // A call may change the bindings (or this button): walk a copy.
  const std::vector<ClickBinding> bindings = onClick;
  Log& log = world().log();
  const auto describe = [this](std::size_t index, const ClickBinding& binding) {
    std::string text = "Button \"";
    text.append(gameObject().path()).append("\": binding ").append(std::to_string(index));
    text.append(" (").append(binding.method).append("): ");
    return text;
  };
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const ClickBinding& binding = bindings[i];
    const auto reportOnce = [&](std::string_view problem) {
      // The key joins index, problem and method, so repeated clicks log a broken binding once, but
      // another method in the same slot or a different problem is logged anew.
      std::string key = std::to_string(i);
      key.append(problem).append(binding.method);
      if (reported_.insert(std::move(key)).second) {
        log.Warning(describe(i, binding).append(problem).append("; skipped"));
      }
    };
    Component* target = binding.target.get();
    if (!target) {
      reportOnce("the target is gone");
      continue;
    }
    const ComponentTypeInfo* type = TypeRegistry::Global().Find(*target);
    const MethodInfo* method = type ? type->FindMethod(binding.method) : nullptr;
    if (!method) {
      reportOnce("the target has no such method");
      continue;
    }
    std::vector<nlohmann::json> arguments;
    if (!binding.argument.is_null()) arguments.push_back(binding.argument);
    std::string error;
    // A failed call is logged on each click, unlike the skipped bindings above, and does not stop
    // the ones after it.
    if (!method->invoke(*target, arguments, error)) log.Error(describe(i, binding).append(error));
  }
  clicked.Invoke();
  return true;
}

}  // namespace engine
