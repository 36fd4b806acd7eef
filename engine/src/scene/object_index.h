#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;
class Scene;
class Transform;

/// The objects of a scene by parent and name, kept while one load reads: a path costs a lookup
/// per name in it, not a walk of every sibling or of the whole scene, so a load stays linear in
/// the objects it makes. Objects the load makes join it as they are made.
class ObjectIndex {
 public:
  /// Holds every live object `scene` has now, each sibling list in order.
  explicit ObjectIndex(const Scene& scene);

  /// Names `object` under its parent. The first of two siblings of one name is the one found,
  /// as a walk of the children finds it; a template root is no root of the scene.
  void Add(const GameObject& object);
  /// The child of `parent` named `name`, or of no parent: a root. Null if none.
  GameObject* Child(const Transform* parent, std::string_view name) const;
  /// As `Transform::Find`: the descendant of `from` at `path` ("Places/Paper"), `from` for "".
  Transform* Below(const Transform& from, std::string_view path) const;
  /// As `Scene::Find`: the object at `path` from a root ("Yard/Gate").
  GameObject* FromRoot(std::string_view path) const;

 private:
  struct Key {
    const Transform* parent;
    std::string_view name;  // the object's own name, which a load does not change
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  const Scene& scene_;
  std::unordered_map<Key, GameObject*, KeyHash> objects_;
};

}  // namespace engine
