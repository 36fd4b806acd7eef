#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace engine {

/// What a scene file does with a value of one type, shared by every field of that type: plain
/// functions of the value's address, so that a field adds no code of its own but where it lies.
struct FieldOps {
  bool (*read)(void* value, const nlohmann::json& json, ReadContext& context);
  nlohmann::json (*write)(const void* value);
  void (*remap)(void* value, const CloneMap& map);  // null when the type holds no reference
  std::size_t (*entries)(const void* value);        // null unless a list
  bool (*checkInside)(const void* value, ReadContext& context);  // null unless it holds records
};

namespace detail {
template <class M>
struct OpsOf {
  static bool Read(void* value, const nlohmann::json& json, ReadContext& context) {
    return Codec<M>::Read(json, *static_cast<M*>(value), context);
  }
  static nlohmann::json Write(const void* value) {
    return Codec<M>::Write(*static_cast<const M*>(value));
  }
  static void Remap(void* value, const CloneMap& map) requires Remappable<M> {
    Codec<M>::Remap(*static_cast<M*>(value), map);
  }
  static std::size_t Entries(const void* value) requires EntrySequence<M> {
    return static_cast<const M*>(value)->size();
  }
  static bool CheckInside(const void* value, ReadContext& context) requires Checkable<M> {
    return Codec<M>::Check(*static_cast<const M*>(value), context);
  }
  static constexpr FieldOps Make() {
    FieldOps ops{&Read, &Write, nullptr, nullptr, nullptr};
    if constexpr (Remappable<M>) ops.remap = &Remap;
    if constexpr (EntrySequence<M>) ops.entries = &Entries;
    if constexpr (Checkable<M>) ops.checkInside = &CheckInside;
    return ops;
  }
  static constexpr FieldOps kOps = Make();
};

/// A data member pointer, kept as its bytes so that fields of every type share one record.
struct MemberBytes {
  alignas(std::max_align_t) unsigned char bytes[sizeof(std::ptrdiff_t) * 2];
};

template <class M, class C>
MemberBytes Keep(M C::*member) {
  static_assert(sizeof member <= sizeof(MemberBytes::bytes));
  MemberBytes kept{};
  std::memcpy(kept.bytes, &member, sizeof member);
  return kept;
}

/// The field's value in `owner`: `Owner` is the record, or `Component` standing for `T`.
template <class Owner, class T, class M, class C>
void* Locate(Owner& owner, const MemberBytes& kept) {
  M C::*member;
  std::memcpy(&member, kept.bytes, sizeof member);
  return &(static_cast<T&>(owner).*member);
}
}  // namespace detail

/// One field of `Owner` (a component or a plain record) as scene files name it.
template <class Owner>
struct FieldInfo {
  std::string name;
  const FieldOps* ops = nullptr;
  void* (*locate)(Owner&, const detail::MemberBytes&) = nullptr;
  detail::MemberBytes member{};
  /// The fewest entries a loaded list may hold, for a component that indexes it at fixed places;
  /// 0 for no minimum. Set by `MinEntries`.
  std::size_t minEntries = 0;

  /// The field of `member` (of `Owner`, or of `T` that `Owner` stands for, or of one of its bases).
  template <class T, class M, class C>
  static FieldInfo Of(std::string name, M C::*member) {
    return {std::move(name), &detail::OpsOf<M>::kOps, &detail::Locate<Owner, T, M, C>,
            detail::Keep(member)};
  }

  /// False, with the error recorded, when the JSON is not a value of the field.
  bool Read(Owner& owner, const nlohmann::json& json, ReadContext& context) const {
    return ops->read(locate(owner, member), json, context);
  }
  nlohmann::json Write(const Owner& owner) const { return ops->write(Value(owner)); }
  /// Points a reference the field holds at the copy's own object, after `Instantiate`.
  void Remap(Owner& owner, const CloneMap& map) const {
    if (ops->remap) ops->remap(locate(owner, member), map);
  }
  /// True when a load must check this field once it is set.
  bool Checked() const { return minEntries > 0 || ops->checkInside; }
  /// False, with the error recorded, when the value holds fewer than `minEntries` entries or a
  /// record inside it falls short. `leftOut`: the file did not give the field, so the context
  /// stands at its owner and the message names the field.
  bool Check(const Owner& owner, ReadContext& context, bool leftOut) const;

 private:
  // Only read through: the functions that take it take a const value.
  const void* Value(const Owner& owner) const {
    return locate(const_cast<Owner&>(owner),
                  member);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  }
};

template <class Owner>
bool FieldInfo<Owner>::Check(const Owner& owner, ReadContext& context, bool leftOut) const {
  const std::size_t held = ops->entries ? ops->entries(Value(owner)) : 0;
  if (minEntries > 0 && held < minEntries) {
    std::string message = "expected at least " + std::to_string(minEntries) +
                          (minEntries == 1 ? " entry" : " entries") + ", got " +
                          std::to_string(held);
    return context.Fail(leftOut ? name + ": " + message + " (left out)" : message);
  }
  if (!ops->checkInside) return true;
  std::optional<ReadContext::Scope> scope;
  if (leftOut) scope.emplace(context, "." + name);
  return ops->checkInside(Value(owner), context);
}

template <class Owner>
class FieldSet;

/// What `FieldSet::Field` returns: the set, and `MinEntries` for the field just added.
template <class Owner, class M>
class RecordField {
 public:
  explicit RecordField(FieldSet<Owner>& set) : set_(set) {}
  template <class N, class C>
  auto Field(std::string name, N C::*member) {
    return set_.Field(std::move(name), member);
  }
  /// A load fails unless this list holds at least `count` entries, in every record loaded.
  FieldSet<Owner>& MinEntries(std::size_t count) requires EntrySequence<M> {
    set_.SetLastMinEntries(count);
    return set_;
  }

 private:
  FieldSet<Owner>& set_;
};

/// The fields of `Owner`, added one by one with `Field`.
template <class Owner>
class FieldSet {
 public:
  /// `member` may belong to `Owner` or to one of its bases.
  template <class M, class C>
  requires std::is_base_of_v<C, Owner> RecordField<Owner, M> Field(
      std::string name,  // NOLINT: it is moved
      M C::*member) {
    fields_.push_back(FieldInfo<Owner>::template Of<Owner>(std::move(name), member));
    return RecordField<Owner, M>(*this);
  }

  const FieldInfo<Owner>* Find(std::string_view name) const {
    for (const auto& field : fields_) {
      if (field.name == name) return &field;
    }
    return nullptr;
  }
  const std::vector<FieldInfo<Owner>>& fields() const { return fields_; }

 private:
  template <class, class>
  friend class RecordField;
  void SetLastMinEntries(std::size_t count) { fields_.back().minEntries = count; }

  std::vector<FieldInfo<Owner>> fields_;
};

/// A plain record read from scene data (`MachineData`, ...): give it
///   static void Describe(FieldSet<MachineData>& fields) { fields.Field("ID", &MachineData::ID); }
/// and it reads from a JSON object of its fields; fields left out keep their defaults.
template <class M>
requires requires(FieldSet<M>& set) { M::Describe(set); }
struct Codec<M> {
  static const FieldSet<M>& Fields() {
    static const FieldSet<M> fields = [] {
      FieldSet<M> set;
      M::Describe(set);
      return set;
    }();
    return fields;
  }
  static bool Read(const nlohmann::json& json, M& value, ReadContext& context) {
    if (!json.is_object()) return context.Expected("an object of fields");
    for (const auto& [key, item] : json.items()) {
      auto scope = context.At(key);
      const FieldInfo<M>* field = Fields().Find(key);
      if (!field) return context.Fail("unknown field");
      if (!field->Read(value, item, context)) return false;
    }
    return true;
  }
  static nlohmann::json Write(const M& value) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& field : Fields().fields()) out[field.name] = field.Write(value);
    return out;
  }
  static void Remap(M& value, const CloneMap& map) {
    for (const auto& field : Fields().fields()) field.Remap(value, map);
  }
  static bool Check(const M& value, ReadContext& context) {
    for (const auto& field : Fields().fields()) {
      if (!field.Checked()) continue;
      auto scope = context.At(field.name);
      if (!field.Check(value, context, false)) return false;
    }
    return true;
  }
};

/// A method a scene (a button, an animation event) or the console may call by name.
struct MethodInfo {
  using Call = std::optional<nlohmann::json> (*)(Component&, const std::vector<nlohmann::json>&,
                                                 std::string& error, const detail::MemberBytes&);
  std::string name;
  std::size_t arity = 0;
  Call call = nullptr;
  detail::MemberBytes method{};

  /// Calls the method; the result is null for methods that return nothing. On a wrong argument
  /// returns nothing and sets `error`.
  std::optional<nlohmann::json> invoke(Component& component,
                                       const std::vector<nlohmann::json>& args,
                                       std::string& error) const {
    return call(component, args, error, method);
  }
};

/// Everything scene files and the console know of one component type.
class ComponentTypeInfo {
 public:
  const std::string& name() const { return name_; }
  /// Adds a default-made component of this type to `object`.
  Component& Create(GameObject& object) const { return create_(object); }
  /// True when `component` is of this type (or derives from it).
  bool Matches(const Component& component) const { return matches_(component); }
  const FieldInfo<Component>* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  const std::vector<FieldInfo<Component>>& fields() const { return fields_; }
  const std::vector<MethodInfo>& methods() const { return methods_; }
  /// Points the references of a copy made by `Instantiate` at the copy's own objects.
  void Remap(Component& component, const CloneMap& map) const;

 private:
  template <class T>
  friend class ComponentType;
  template <class T, class M>
  friend class ComponentField;
  friend class TypeRegistry;
  // Out of line: registering the game's hundreds of fields and methods then adds a call each.
  void AddField(std::string_view name, const FieldOps* ops,
                decltype(FieldInfo<Component>::locate) locate, const detail::MemberBytes& member);
  void AddMethod(std::string_view name, std::size_t arity, MethodInfo::Call call,
                 const detail::MemberBytes& method);

  std::string name_;
  std::type_index type_ = typeid(void);
  Component& (*create_)(GameObject&) = nullptr;
  bool (*matches_)(const Component&) = nullptr;
  std::vector<FieldInfo<Component>> fields_;
  std::vector<MethodInfo> methods_;
};

namespace detail {
template <class A>
using MethodArgument = std::remove_cvref_t<A>;

template <class A>
bool ReadArgument(const nlohmann::json& json, A& value, std::string& error) {
  if constexpr (std::is_same_v<A, float>) {
    const double wide = json.is_number() ? json.get<double>() : NAN;
    if (!(std::abs(wide) <= std::numeric_limits<float>::max())) {
      return error = "expected a number", false;
    }
    value = static_cast<float>(wide);
  } else if constexpr (std::is_same_v<A, int>) {
    const bool fits = json.is_number_integer() &&
                      json.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      json.get<std::int64_t>() <= std::numeric_limits<int>::max() &&
                      !(json.is_number_unsigned() && json.get<std::uint64_t>() > INT32_MAX);
    if (!fits) return error = "expected a whole number", false;
    value = json.get<int>();
  } else if constexpr (std::is_same_v<A, bool>) {
    if (!json.is_boolean()) return error = "expected true or false", false;
    value = json.get<bool>();
  } else if constexpr (std::is_same_v<A, std::string>) {
    if (!json.is_string()) return error = "expected a string", false;
    value = json.get<std::string>();
  } else {
    static_assert(sizeof(A) == 0, "methods called by name take int, float, bool or string");
  }
  return true;
}

template <class Method>
struct MethodTraits;
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...)> {
  using Result = R;
  using Class = C;
  using Arguments = std::tuple<MethodArgument<A>...>;
  static constexpr std::size_t kArity = sizeof...(A);
};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};

/// Reads the arguments and calls the method kept in `kept` on `component`, a `T`.
template <class T, class Method>
std::optional<nlohmann::json> CallMethod(Component& component,
                                         const std::vector<nlohmann::json>& args,
                                         std::string& error, const MemberBytes& kept) {
  using Traits = MethodTraits<Method>;
  if (args.size() != Traits::kArity) {
    error = "takes " + std::to_string(Traits::kArity) + " argument(s), not " +
            std::to_string(args.size());
    return std::nullopt;
  }
  Method method;
  std::memcpy(&method, kept.bytes, sizeof method);
  typename Traits::Arguments values;
  return std::apply(
      [&](auto&... value) -> std::optional<nlohmann::json> {
        std::size_t next = 0;
        if (!(ReadArgument(args[next++], value, error) && ...)) return std::nullopt;
        T& object = static_cast<T&>(component);
        if constexpr (std::is_void_v<typename Traits::Result>) {
          (object.*method)(value...);
          return nlohmann::json();
        } else {
          return nlohmann::json((object.*method)(value...));
        }
      },
      values);
}
}  // namespace detail

template <class T, class M>
class ComponentField;

/// The builder `TypeRegistry::Add` returns: declares a type's fields and methods.
template <class T>
class ComponentType {
 public:
  explicit ComponentType(ComponentTypeInfo& info) : info_(info) {}

  /// `member` may belong to `T` or to one of its bases.
  template <class M, class C>
  requires std::is_base_of_v<C, T> ComponentField<T, M> Field(std::string_view name, M C::*member) {
    info_.AddField(name, &detail::OpsOf<M>::kOps, &detail::Locate<Component, T, M, C>,
                   detail::Keep(member));
    return ComponentField<T, M>(info_);
  }

  /// A method taking int, float, bool or string arguments and returning nothing or such a value.
  template <class M>
  requires std::is_member_function_pointer_v<M> &&
      std::is_base_of_v<typename detail::MethodTraits<M>::Class, T>
          ComponentType& Method(std::string_view name, M method) {
    info_.AddMethod(name, detail::MethodTraits<M>::kArity, &detail::CallMethod<T, M>,
                    detail::Keep(method));
    return *this;
  }

  /// Takes the fields and methods registered for `Base`, registered before this type.
  template <class Base>
  requires std::is_base_of_v<Base, T> ComponentType& Inherit(const ComponentTypeInfo& base) {
    // Base's accessors cast a Component& to Base&, which holds for any T.
    info_.fields_.insert(info_.fields_.end(), base.fields_.begin(), base.fields_.end());
    info_.methods_.insert(info_.methods_.end(), base.methods_.begin(), base.methods_.end());
    return *this;
  }

 protected:
  ComponentTypeInfo& info_;
};

/// What `ComponentType::Field` returns: the builder, and `MinEntries` for the field just added.
template <class T, class M>
class ComponentField : public ComponentType<T> {
 public:
  using ComponentType<T>::ComponentType;
  /// A scene load fails unless this list holds at least `count` entries in every component of
  /// the type it makes (templates too), once instances have set their fields: for lists the
  /// component indexes at fixed places.
  ComponentType<T>& MinEntries(std::size_t count) requires EntrySequence<M> {
    this->info_.fields_.back().minEntries = count;
    return *this;
  }
};

/// Reads one top-level section of a scene file other than "templates" and "objects" (e.g.
/// "physics", "animation"), before any object is made.
using SectionReader = std::function<bool(const nlohmann::json&, ReadContext&)>;

/// Every component type scene files may name, with its fields and methods, and the readers of
/// the other sections of a scene file.
class TypeRegistry {
 public:
  /// The process's registry: the engine's types are in it from the start; the game adds its own.
  static TypeRegistry& Global();

  /// Registers `T` under `name`; a second registration of the same name replaces the first.
  template <class T>
  ComponentType<T> Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                  "scene types are components that can be made with no arguments");
    auto info = std::make_unique<ComponentTypeInfo>();
    info->name_ = name;
    info->type_ = typeid(T);
    info->create_ = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
    info->matches_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    ComponentTypeInfo& added = *info;
    Store(std::move(name), std::move(info));
    return ComponentType<T>(added);
  }
  void AddSection(std::string name, SectionReader reader);

  const ComponentTypeInfo* Find(std::string_view name) const;
  /// The registered type of `component` itself, or null.
  const ComponentTypeInfo* Find(const Component& component) const;
  const SectionReader* FindSection(std::string_view name) const;

 private:
  void Store(std::string name, std::unique_ptr<ComponentTypeInfo> info);

  std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const ComponentTypeInfo*> byType_;
  std::map<std::string, SectionReader, std::less<>> sections_;
};

/// Registers the engine's own component types and sections; `TypeRegistry::Global` calls it.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
