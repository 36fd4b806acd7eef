#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/read_context.h"

namespace engine {

class TagIndex;
class World;

/// Every game object of one world, the templates they are made from, and the hook passes.
class Scene {
 public:
  explicit Scene(World& world);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  World& world() const { return world_; }

  /// A new object, under `parent` or at the root; active unless its parent is not.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A new template root: never active, never in the hierarchy's hooks; `Instantiate` copies it.
  /// Objects made under it are part of the template.
  GameObject& CreateTemplate(std::string name);
  /// The template root named `name`, or null.
  const GameObject* FindTemplate(std::string_view name) const;

  /// Copies `original` (a template or a live object) and its children under `parent`. The copy's
  /// `Awake` and `OnEnable` run before this returns (after a scene load, when made during one).
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  /// The same, placed at a world position and rotation.
  GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                          Transform* parent = nullptr);

  /// Destroys `object` and its children at the end of the frame, or at the end of the first
  /// frame at least `delaySeconds` later. Their components get `OnDisable`; handles turn false.
  void Destroy(GameObject& object, float delaySeconds = 0.0f);
  void Destroy(Component& component, float delaySeconds = 0.0f);

  /// The first component of type `T` on an active object, in scene order; null if none.
  template <class T>
  T* FindObjectOfType() const;
  /// The first active object tagged `tag`, in scene order; null if none. A tag other than the
  /// default costs a look at the objects that carry it, not a walk of the scene.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// The object at `path` from a root ("Yard/Recycle/Places/Paper"), inactive ones included.
  GameObject* Find(std::string_view path) const;

  /// Live objects (templates excluded), in scene order.
  std::vector<GameObject*> objects() const;
  /// Calls `visit(GameObject&)` for each live object in scene order, without copying the list:
  /// for passes that run every frame. `visit` must not create objects.
  template <class Visit>
  void ForEachObject(Visit&& visit) const;
  std::size_t objectCount() const;
  /// Components the per-frame passes have walked so far: what an idle object costs each frame.
  std::uint64_t componentsVisited() const { return componentsVisited_; }
  /// Changes whenever a component is added to or freed from any object: what was found by
  /// looking at components stays true while this stays the same.
  std::uint64_t componentsVersion() const { return componentsVersion_; }
  /// World matrices worked out anew so far, after their transform or a parent changed.
  std::uint64_t worldMatricesComputed() const { return worldMatricesComputed_; }

  /// Builds a scene: objects and components made inside `build` get no hooks until it returns;
  /// then every `Awake` runs, then every `OnEnable`, then every `Start`, each pass by execution
  /// order and then scene order.
  void Load(const std::function<void(Scene&)>& build);
  /// The same, but when `build` returns false every object and template it made is dropped
  /// without a hook, and this returns false.
  bool TryLoad(const std::function<bool(Scene&)>& build);

  // Passes the world runs every frame, in this order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunDestruction();

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;
  struct Delayed {
    double time;
    Ref<GameObject> object;
    Ref<Component> component;
  };

  GameObject& MakeObject(std::string name, Transform* parent, bool activeSelf, bool isTemplate);
  GameObject& CloneWithReferences(const GameObject& original, Transform* parent);
  GameObject& CloneTree(const GameObject& original, Transform* parent, CloneMap& map);
  void ActivateTree(GameObject& root);
  /// Gives `object` a new tag, keeping the tag lookups' index up to date.
  void Retag(GameObject& object, std::string tag);
  /// Calls `visit(GameObject&)` for each active object tagged `tag`, in scene order, until it
  /// returns false.
  template <class Visit>
  void ForEachActiveTagged(std::string_view tag, Visit&& visit) const;
  void OnComponentAttached(Component& component);
  void RefreshActive(GameObject& root);
  void SetHierarchyActive(GameObject& object, bool active, std::vector<Component*>& changed);
  void Activate(std::vector<Component*> components);
  void Enable(Component& component);
  void Disable(Component& component);
  void MarkGone(GameObject& object, std::vector<Component*>& toDisable);
  void FreeGone();
  /// The objects marked gone, out of `objects_`, in scene order.
  std::vector<std::unique_ptr<GameObject>> TakeGoneObjects();
  static bool RunsBefore(const Component* a, const Component* b);
  /// Where `component` goes in `list` by execution order and scene order.
  static std::size_t InsertInOrder(std::vector<Component*>& list, Component* component);
  /// Puts a component that left the Update pass back in it (`Component::ResumeUpdate`).
  void Rejoin(Component& component);

  World& world_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // templates too, in creation order
  std::map<std::string, GameObject*, std::less<>> templates_;
  std::unique_ptr<TagIndex> tags_;  // objects by tag, for the tag lookups
  std::uint64_t nextObjectOrder_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> updateList_;
  // The Update pass under way: the entry being run and the end of this pass, which components
  // rejoining during the pass move.
  std::size_t updateCursor_ = 0;
  std::size_t updateEnd_ = 0;
  bool updating_ = false;
  std::vector<Component*> fixedUpdateList_;
  std::vector<GameObject*> objectsToDestroy_;
  std::vector<GameObject*> goneObjects_;  // marked gone, still to be freed
  std::vector<Component*> componentsToDestroy_;
  std::vector<Delayed> delayed_;
  std::uint64_t nextSequence_ = 0;
  std::uint64_t componentsVisited_ = 0;
  std::uint64_t componentsVersion_ = 0;
  std::uint64_t worldMatricesComputed_ = 0;
  int loading_ = 0;
};

template <class Visit>
void Scene::ForEachObject(Visit&& visit) const {
  for (const auto& object : objects_) {
    if (!object->isTemplate()) visit(*object);
  }
}

template <class T>
T* Scene::FindObjectOfType() const {
  for (const auto& object : objects_) {
    if (!object->activeInHierarchy()) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
