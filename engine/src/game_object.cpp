/*
 * Ties a game object to its scene, which is told when the object's active flag changes or a
 * component is attached.
 */
#include "engine/game_object.h"

#include "engine/scene.h"

namespace engine {

GameObject::~GameObject() = default;

World& GameObject::world() const { return scene_.world(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.RefreshActive(*this);
}

std::string GameObject::path() const {
  std::string result = name_;
  // Walks up to the root, putting each name in front: "Arm" under "Body" gives "Body/Arm".
  for (const Transform* at = transform_.parent(); at; at = at->parent()) {
    result = at->gameObject().name() + "/" + result;
  }
  return result;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& attached = *component;
  // The owner is set before the scene is told, so the component can already reach its game object.
  // The component must not be null.
  attached.owner_ = this;
  components_.push_back(std::move(component));
  scene_.OnComponentAttached(attached);
}

}  // namespace engine
