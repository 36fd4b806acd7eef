#include "scene/object_index.h"

#include <functional>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

std::size_t ObjectIndex::KeyHash::operator()(const Key& key) const {
  const std::size_t name = std::hash<std::string_view>()(key.name);
  return name ^ (std::hash<const Transform*>()(key.parent) + 0x9e3779b97f4a7c15u + (name << 6));
}

ObjectIndex::ObjectIndex(const Scene& scene) : scene_(scene) {
  // Roots in scene order, then each one's children in their order: the first of a name wins.
  std::vector<const Transform*> open;
  scene.ForEachObject([&](GameObject& object) {
    if (!object.transform().parent()) open.push_back(&object.transform());
  });
  for (std::size_t i = 0; i < open.size(); ++i) {
    Add(open[i]->gameObject());
    for (const Transform* child : open[i]->children()) open.push_back(child);
  }
}

void ObjectIndex::Add(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  if (!parent && object.isTemplate()) return;
  objects_.emplace(Key{parent, object.name()}, const_cast<GameObject*>(&object));
}

GameObject* ObjectIndex::Child(const Transform* parent, std::string_view name) const {
  auto it = objects_.find(Key{parent, name});
  return it == objects_.end() ? nullptr : it->second;
}

Transform* ObjectIndex::Below(const Transform& from, std::string_view path) const {
  const Transform* at = &from;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    GameObject* next = Child(at, path.substr(0, slash));
    at = next ? &next->transform() : nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

GameObject* ObjectIndex::FromRoot(std::string_view path) const {
  const std::size_t slash = path.find('/');
  GameObject* root = Child(nullptr, path.substr(0, slash));
  if (root && slash == std::string_view::npos) return root;
  Transform* found = root ? Below(root->transform(), path.substr(slash + 1)) : nullptr;
  // Two roots may share a name (copies made at run time), and the path may go on below the
  // second: the scene's own walk tries each. Only a missing object, which fails the load, pays.
  return found ? &found->gameObject() : scene_.Find(path);
}

}  // namespace engine
