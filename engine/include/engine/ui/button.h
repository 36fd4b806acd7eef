#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

class TypeRegistry;

/// One thing a click does: call `method` of `target`, a registered method found by name, with
/// `argument` when it is not null. Scene files write
///   {"target": {"ref": PATH, "component": TYPE}, "method": NAME, "argument": VALUE}
/// with "argument" (a number, string or bool) left out for a method that takes none. The load
/// checks that the target's type has the method and that it takes as many arguments as given.
struct ClickBinding {
  Ref<Component> target;
  std::string method;
  nlohmann::json argument;  // null: no argument
};

template <>
struct Codec<ClickBinding> {
  static bool Read(const nlohmann::json& json, ClickBinding& value, ReadContext& context);
  static nlohmann::json Write(const ClickBinding& value);
  static void Remap(ClickBinding& value, const CloneMap& map);
};

/// A control the player presses (or the console, or the bot, through `Click`).
class Button : public Component {
 public:
  Button() = default;
  /// For `Instantiate`: the bindings, not the listeners added from code.
  Button(const Button& other);

  static void Register(TypeRegistry& registry);

  /// When interactable and enabled on an active object: calls each binding in order, then the
  /// `clicked` listeners, and returns true. A binding whose target is gone or whose method the
  /// registry does not know is logged once and skipped; one the method refuses (a wrong
  /// argument) logs the registry's reason. Bindings changed by a call take effect at the next
  /// click.
  bool Click();

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  /// The scene's bindings; code may add to them.
  std::vector<ClickBinding> onClick;
  /// Listeners from code, called after the bindings.
  Event<> clicked;

 private:
  bool interactable_ = true;
  std::set<std::string> reported_;  // problems already logged, so a broken binding logs once
};

}  // namespace engine
