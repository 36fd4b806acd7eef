#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class World;

/// A thing in the scene: a name, a tag, a layer, an active flag, a transform and components.
/// Made by `Scene::CreateObject` or `Scene::Instantiate`; destroyed at the end of a frame.
class GameObject final : public Object {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  /// The tag of an object that was given none.
  static constexpr std::string_view kUntagged = "Untagged";

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent; templates never are.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// The first activation runs `Awake` and `OnEnable` of the components before it returns.
  void SetActive(bool active);
  bool isTemplate() const { return template_; }
  /// Its place in the scene's order: an object made later has a larger number.
  std::uint64_t sceneOrder() const { return sceneOrder_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  World& world() const;
  /// Names from the root down, "Yard/Recycle/Places/Paper".
  std::string path() const;

  /// Adds a component built from `args`. On an active object outside a scene load its `Awake`
  /// and `OnEnable` run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// The first component of type `T` (a class or an interface) on this object, or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// This object's, else its nearest parent's; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  /// This object's, else the first found depth-first below it.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}
  void AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(bool includeInactive, std::vector<T*>& found, bool firstOnly) const;

  Scene& scene_;
  Transform transform_{*this};
  std::string name_;
  std::string tag_{kUntagged};
  std::uint64_t sceneOrder_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool gone_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}

template <class T>
std::unique_ptr<Component> CloneAs(const Component& original) {
  return std::make_unique<T>(static_cast<const T&>(original));
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes Component types");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  added.executionOrder_ = detail::ExecutionOrderOf<T>();
  if constexpr (std::is_copy_constructible_v<T>) added.clone_ = &detail::CloneAs<T>;
  AttachComponent(std::move(component));
  return added;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* at = &transform_; at; at = at->parent()) {
    const GameObject& object = at->gameObject();
    if (!includeInactive && !object.activeInHierarchy()) continue;
    if (T* found = object.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(includeInactive, found, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(includeInactive, found, false);
  return found;
}

template <class T>
void GameObject::CollectInChildren(bool includeInactive, std::vector<T*>& found,
                                   bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) {
      found.push_back(match);
      if (firstOnly) return;
    }
  }
  for (const Transform* child : transform_.children()) {
    child->gameObject().CollectInChildren(includeInactive, found, firstOnly);
    if (firstOnly && !found.empty()) return;
  }
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
