/*
 * Keeps a list of objects per tag, sorted by scene order, and finds places in it by binary search.
 * An object's scene order must therefore not change while it is listed.
 */
#include "scene/tag_index.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

namespace {

bool BeforeInScene(const GameObject* a, const GameObject* b) {
  return a->sceneOrder() < b->sceneOrder();
}

}  // namespace

bool TagIndex::Kept(std::string_view tag) { return tag != GameObject::kUntagged; }

void TagIndex::Add(GameObject& object) {
  if (!Kept(object.tag())) return;
  auto list = objects_.find(object.tag());
  if (list == objects_.end())
    list = objects_.emplace(object.tag(), std::vector<GameObject*>{}).first;
  std::vector<GameObject*>& tagged = list->second;
  // Objects are nearly always tagged as they are made, the newest of all: then this appends.
  tagged.insert(std::upper_bound(tagged.begin(), tagged.end(), &object, BeforeInScene), &object);
}

// The tag is passed in because the object may already carry another one.
void TagIndex::Remove(const GameObject& object, std::string_view tag) {
  if (!Kept(tag)) return;
  auto list = objects_.find(tag);
  if (list == objects_.end()) return;
  std::vector<GameObject*>& tagged = list->second;
  auto at = std::lower_bound(tagged.begin(), tagged.end(), &object, BeforeInScene);
  if (at != tagged.end() && *at == &object) tagged.erase(at);
}

// The span views the list itself, so adding or removing an object under this tag invalidates it.
std::span<GameObject* const> TagIndex::Objects(std::string_view tag) const {
  auto list = objects_.find(tag);
  if (list == objects_.end()) return {};
  return list->second;
}

}  // namespace engine
