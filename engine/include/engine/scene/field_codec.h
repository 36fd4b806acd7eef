#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/scene/read_context.h"

namespace engine {

/// How a value of type `M` is read from a scene file, written back (for the console's `get`), and
/// pointed at a copy's own objects after `Instantiate`. Each specialisation offers
///   static bool Read(const nlohmann::json&, M&, ReadContext&);   // false: error recorded
///   static nlohmann::json Write(const M&);
///   static void Remap(M&, const CloneMap&);                       // optional
template <class M>
struct Codec;

/// Names for an enumeration's values in scene files, e.g.
///   template <> struct EnumNames<Primitive> {
///     static constexpr std::array<std::pair<std::string_view, Primitive>, 2> kNames{{...}};
///   };
/// Without it an enumeration is read as its number.
template <class E>
struct EnumNames;

template <class M>
concept Remappable = requires(M& value, const CloneMap& map) {
  Codec<M>::Remap(value, map);
};

template <class M>
void RemapValue(M& value, const CloneMap& map) {
  if constexpr (Remappable<M>) Codec<M>::Remap(value, map);
}

/// Values that may hold records whose fields declare a minimum number of entries:
/// `Codec<M>::Check` checks those once the load has set them, recording the first shortfall.
template <class M>
concept Checkable = requires(const M& value, ReadContext& context) {
  { Codec<M>::Check(value, context) } -> std::same_as<bool>;
};

/// What a field may declare a minimum number of entries for: a list (not a string or a JSON value).
template <class M>
concept EntrySequence = requires(const M& value) {
  typename M::value_type;
  { value.size() } -> std::convertible_to<std::size_t>;
  value.begin();
}
&&!std::is_same_v<M, std::string> && !std::is_same_v<M, nlohmann::json>;

template <>
struct Codec<bool> {
  static bool Read(const nlohmann::json& json, bool& value, ReadContext& context) {
    if (!json.is_boolean()) return context.Expected("true or false");
    value = json.get<bool>();
    return true;
  }
  static nlohmann::json Write(bool value) { return value; }
};

template <>
struct Codec<int> {
  static bool Read(const nlohmann::json& json, int& value, ReadContext& context) {
    if (json.is_number_integer()) {
      const auto wide = json.get<std::int64_t>();
      if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
        value = static_cast<int>(wide);
        return true;
      }
    } else if (json.is_number_unsigned() && json.get<std::uint64_t>() <= INT32_MAX) {
      value = static_cast<int>(json.get<std::uint64_t>());
      return true;
    }
    return context.Expected("a whole number within 32 bits");
  }
  static nlohmann::json Write(int value) { return value; }
};

template <>
struct Codec<float> {
  static bool Read(const nlohmann::json& json, float& value, ReadContext& context) {
    if (!json.is_number()) return context.Expected("a number");
    const double wide = json.get<double>();
    if (!std::isfinite(wide) || std::abs(wide) > std::numeric_limits<float>::max()) {
      return context.Expected("a number within float range");
    }
    value = static_cast<float>(wide);
    return true;
  }
  static nlohmann::json Write(float value) { return value; }
};

template <>
struct Codec<std::string> {
  static bool Read(const nlohmann::json& json, std::string& value, ReadContext& context) {
    if (!json.is_string()) return context.Expected("a string");
    value = json.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& value) { return value; }
};

namespace detail {
/// Reads an array of exactly `count` numbers into `out`.
bool ReadNumbers(const nlohmann::json& json, float* out, std::size_t count, ReadContext& context,
                 std::string_view expected);
bool ReadColor(const nlohmann::json& json, Color& value, ReadContext& context);
nlohmann::json WriteColor(const Color& value);
bool ReadRotation(const nlohmann::json& json, glm::quat& value, ReadContext& context);
nlohmann::json WriteRotation(const glm::quat& value);
}  // namespace detail

template <>
struct Codec<glm::vec2> {
  static bool Read(const nlohmann::json& json, glm::vec2& value, ReadContext& context) {
    return detail::ReadNumbers(json, &value.x, 2, context, "[x, y]");
  }
  static nlohmann::json Write(const glm::vec2& value) { return {value.x, value.y}; }
};

template <>
struct Codec<glm::vec3> {
  static bool Read(const nlohmann::json& json, glm::vec3& value, ReadContext& context) {
    return detail::ReadNumbers(json, &value.x, 3, context, "[x, y, z]");
  }
  static nlohmann::json Write(const glm::vec3& value) { return {value.x, value.y, value.z}; }
};

/// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct Codec<glm::quat> {
  static bool Read(const nlohmann::json& json, glm::quat& value, ReadContext& context) {
    return detail::ReadRotation(json, value, context);
  }
  static nlohmann::json Write(const glm::quat& value) { return detail::WriteRotation(value); }
};

/// "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] in [0, 1].
template <>
struct Codec<Color> {
  static bool Read(const nlohmann::json& json, Color& value, ReadContext& context) {
    return detail::ReadColor(json, value, context);
  }
  static nlohmann::json Write(const Color& value) { return detail::WriteColor(value); }
};

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
  static bool Read(const nlohmann::json& json, E& value, ReadContext& context) {
    if constexpr (requires { EnumNames<E>::kNames; }) {
      std::string expected = "one of";
      for (const auto& [name, option] : EnumNames<E>::kNames) {
        if (json.is_string() && json.get<std::string>() == name) {
          value = option;
          return true;
        }
        expected += std::string(" \"").append(name).append("\"");
      }
      return context.Expected(expected);
    } else {
      int number = 0;
      if (!Codec<int>::Read(json, number, context)) return false;
      value = static_cast<E>(number);
      return true;
    }
  }
  static nlohmann::json Write(E value) {
    if constexpr (requires { EnumNames<E>::kNames; }) {
      for (const auto& [name, option] : EnumNames<E>::kNames) {
        if (option == value) return std::string(name);
      }
    }
    return static_cast<int>(value);
  }
};

/// Any JSON value as it stands (a button's argument, an event's argument).
template <>
struct Codec<nlohmann::json> {
  static bool Read(const nlohmann::json& json, nlohmann::json& value, ReadContext&) {
    value = json;
    return true;
  }
  static nlohmann::json Write(const nlohmann::json& value) { return value; }
};

template <class M>
struct Codec<std::vector<M>> {
  static bool Read(const nlohmann::json& json, std::vector<M>& value, ReadContext& context) {
    if (!json.is_array()) return context.Expected("an array");
    // Deferred references point into the elements: size the vector once, before reading them.
    value.assign(json.size(), M{});
    for (std::size_t i = 0; i < json.size(); ++i) {
      auto scope = context.At(i);
      if (!Codec<M>::Read(json[i], value[i], context)) return false;
    }
    return true;
  }
  static nlohmann::json Write(const std::vector<M>& value) {
    nlohmann::json out = nlohmann::json::array();
    for (const M& element : value) out.push_back(Codec<M>::Write(element));
    return out;
  }
  static void Remap(std::vector<M>& value, const CloneMap& map) requires Remappable<M> {
    for (M& element : value) Codec<M>::Remap(element, map);
  }
  static bool Check(const std::vector<M>& value, ReadContext& context) requires Checkable<M> {
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto scope = context.At(i);
      if (!Codec<M>::Check(value[i], context)) return false;
    }
    return true;
  }
};

/// `std::vector<bool>` packs its elements, so it cannot lend each one to the bool codec.
template <>
struct Codec<std::vector<bool>> {
  static bool Read(const nlohmann::json& json, std::vector<bool>& value, ReadContext& context) {
    if (!json.is_array()) return context.Expected("an array");
    value.assign(json.size(), false);
    for (std::size_t i = 0; i < json.size(); ++i) {
      auto scope = context.At(i);
      bool element = false;
      if (!Codec<bool>::Read(json[i], element, context)) return false;
      value[i] = element;
    }
    return true;
  }
  static nlohmann::json Write(const std::vector<bool>& value) {
    nlohmann::json out = nlohmann::json::array();
    for (const bool element : value) out.push_back(element);
    return out;
  }
};

namespace detail {
/// Whether a component is of the type a reference field holds.
using ComponentTest = bool (*)(Object& candidate);

/// Resolves a reference's JSON ({"ref": PATH}, {"ref": PATH, "component": TYPE}, the same with
/// "index": N, {"template": NAME}, or null) to an object, or, given `accepts`, to the component on
/// it that `PickComponent` chooses; records the error and returns false when there is none.
bool ResolveReference(const nlohmann::json& json, ComponentTest accepts, Object*& found,
                      ReadContext& context);
bool CheckReferenceShape(const nlohmann::json& json, ReadContext& context);
nlohmann::json WriteReference(const Object* target);
Object* Remapped(const Object* target, const CloneMap& map);
GameObject* AsGameObject(Object* object);
/// The component of `object` named `type` in the registry (or any, when `type` is empty) for
/// which `accepts` holds; with `index` N above 0, the (N + 1)th of that type, which must fit.
Object* PickComponent(GameObject& object, std::string_view type, std::size_t index,
                      ReadContext& context, ComponentTest accepts);
}  // namespace detail

/// {"ref": "Yard/Recycle/Places/Paper"} for an object, {"ref": PATH, "component": "Type"} for one
/// of its components (the first that is a `T` when "component" is left out; "index": N picks
/// the (N + 1)th of that type, for objects with several), {"template": NAME}
/// for a template, null for none. A PATH starting "." or ".." is relative to the object holding
/// the field ("./Anchor", "../Pad"); see `ReadContext::FindObject`.
template <class T>
struct Codec<Ref<T>> {
  static bool Read(const nlohmann::json& json, Ref<T>& value, ReadContext& context) {
    if (!detail::CheckReferenceShape(json, context)) return false;
    value = nullptr;
    if (json.is_null()) return true;
    context.Defer([json, &value](ReadContext& later) {
      Object* found = nullptr;
      detail::ComponentTest accepts = nullptr;
      if constexpr (!std::is_same_v<T, GameObject>) {
        accepts = [](Object& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; };
      }
      if (!detail::ResolveReference(json, accepts, found, later)) return false;
      if constexpr (std::is_same_v<T, GameObject>) {
        value = detail::AsGameObject(found);
      } else {
        value = Ref<T>(dynamic_cast<T*>(found), found);
      }
      return true;
    });
    return true;
  }
  static nlohmann::json Write(const Ref<T>& value) {
    return detail::WriteReference(value ? dynamic_cast<const Object*>(value.get()) : nullptr);
  }
  static void Remap(Ref<T>& value, const CloneMap& map) {
    if (!value) return;
    Object* copy = detail::Remapped(dynamic_cast<const Object*>(value.get()), map);
    if (!copy) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      value = detail::AsGameObject(copy);
    } else {
      value = Ref<T>(dynamic_cast<T*>(copy), copy);
    }
  }
};

}  // namespace engine
