/*
 * Describes component types at run time, so that fields and methods can be reached by name and a
 * live component can be matched to its description. byName_ owns each description while byType_
 * only points at it, so Store has to change both together.
 */
#include "engine/scene/type_registry.h"

namespace engine {

// Names must match exactly and the first match wins; AddField accepts duplicates, so a later field
// of the same name is never found here.
const FieldInfo<Component>* ComponentTypeInfo::FindField(std::string_view name) const {
  for (const auto& field : fields_) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

const MethodInfo* ComponentTypeInfo::FindMethod(std::string_view name) const {
  for (const auto& method : methods_) {
    if (method.name == name) return &method;
  }
  return nullptr;
}

void ComponentTypeInfo::AddField(std::string_view name, const FieldOps* ops,
                                 decltype(FieldInfo<Component>::locate) locate,
                                 const detail::MemberBytes& member) {
  fields_.push_back({std::string(name), ops, locate, member});
}

void ComponentTypeInfo::AddMethod(std::string_view name, std::size_t arity, MethodInfo::Call call,
                                  const detail::MemberBytes& method) {
  methods_.push_back({std::string(name), arity, call, method});
}

void ComponentTypeInfo::Remap(Component& component, const CloneMap& map) const {
  for (const auto& field : fields_) field.Remap(component, map);
}

TypeRegistry& TypeRegistry::Global() {
  // Built once, on the first call. Registration must use the reference it is given, since calling
  // Global from inside it would re-enter this initializer.
  static TypeRegistry* registry = [] {
    auto* made = new TypeRegistry;  // never destroyed: components may outlive static destructors
    RegisterEngineTypes(*made);
    return made;
  }();
  return *registry;
}

void TypeRegistry::Store(std::string name, std::unique_ptr<ComponentTypeInfo> info) {
  // Drop the old type's pointer first: insert_or_assign destroys the description it refers to.
  if (auto old = byName_.find(name); old != byName_.end()) byType_.erase(old->second->type_);
  byType_[info->type_] = info.get();
  byName_.insert_or_assign(std::move(name), std::move(info));
}

void TypeRegistry::AddSection(std::string name, SectionReader reader) {
  sections_.insert_or_assign(std::move(name), std::move(reader));
}

const ComponentTypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* TypeRegistry::Find(const Component& component) const {
  // typeid yields the dynamic type and the match is exact, so an unregistered subclass gives null
  // even when its base is registered.
  auto it = byType_.find(typeid(component));
  return it == byType_.end() ? nullptr : it->second;
}

const SectionReader* TypeRegistry::FindSection(std::string_view name) const {
  auto it = sections_.find(name);
  return it == sections_.end() ? nullptr : &it->second;
}

}  // namespace engine
