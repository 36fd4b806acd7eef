/*
 * Keeps an object's own state and passes changes of tag, activity and components on to its scene;
 * setting the tag or active flag it already has does nothing.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/scene.h"

namespace engine {

GameObject::~GameObject() = default;

World& GameObject::world() const { return scene_.world(); }

void GameObject::SetTag(std::string tag) {
  if (tag != tag_) scene_.Retag(*this, std::move(tag));
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.RefreshActive(*this);
}

std::string GameObject::path() const {
  std::vector<const std::string*> names;
  for (const Transform* at = &transform_; at; at = at->parent())
    names.push_back(&at->gameObject().name_);
  std::string result;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!result.empty()) result += '/';
    result += **it;
  }
  return result;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& attached = *component;
  // The owner is set before the scene is told, because the component's `transform()` and `world()`
  // go through it.
  attached.owner_ = this;
  components_.push_back(std::move(component));
  scene_.OnComponentAttached(attached);
}

}  // namespace engine
