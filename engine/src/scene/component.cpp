/*
 * Ties a component to its object and scene. The accessors go through `owner_`, which
 * `GameObject::AttachComponent` sets, so they need an attached component. Enabling and resuming
 * set their flag first, then involve the scene only if the component's state allows it.
 */
#include "engine/scene/component.h"

#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"
#include "engine/scene/scene.h"
#include "scene/component_pool.h"

namespace engine {

Component::Component(const Component& other)
    : Object(other),
      clone_(other.clone_),
      executionOrder_(other.executionOrder_),
      enabled_(other.enabled_) {}

void* Component::operator new(std::size_t size) { return detail::AllocateComponent(size); }

void Component::operator delete(void* block, std::size_t size) {
  detail::FreeComponent(block, size);
}

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene& scene = owner_->scene();
  // The new flag is already stored, so a change made during a load or under an inactive object is
  // kept without a call to the scene here.
  if (gone_ || scene.loading_ > 0 || !owner_->activeInHierarchy()) return;
  if (enabled) {
    scene.Enable(*this);
  } else {
    scene.Disable(*this);
  }
}

void Component::ResumeUpdate() {
  wantsUpdate_ = true;
  // Before its Start it is not in the pass yet; Start puts it there.
  if (started_ && !inUpdateList_ && !gone_) owner_->scene().Rejoin(*this);
}

void Component::StartRoutine(Routine routine) {
  world().routines().Start(std::move(routine), *this);
}

}  // namespace engine
