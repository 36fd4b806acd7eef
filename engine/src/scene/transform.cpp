/*
 * Maintains a tree of transforms whose own state is local position, rotation and scale; world
 * rotation, scale and matrices are caches derived from the parent chain. Setters write local
 * values and call NotifyChanged, while const readers rebuild stale caches on demand, asking the
 * parent for its values first. Changing parent goes through Detach and Attach, which keep the
 * child lists and the ancestors' watcher counts in step with parent_.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rotation.h"
#include "engine/scene/scene.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also accepts the node itself. A parent taken from this node's own subtree would
  // close a loop that the upward walks could never leave. Templates and non-templates cannot be
  // mixed either; a refused move logs and changes nothing.
  if (parent && (parent == this || parent->IsChildOf(*this) ||
                 parent->owner_.isTemplate() != owner_.isTemplate())) {
    owner_.world().log().Error("cannot move \"" + owner_.name() + "\" under \"" +
                               parent->owner_.name() + "\"");
    return;
  }
  // Read while the old parent is still linked, because world values derive from the parent chain.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  Detach();
  Attach(parent);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Written directly, so the NotifyChanged below has to cover it. The division is per axis:
    // world scale 6 under a parent of scale 2 gives local 3.
    localScale_ = parent_ ? worldScale / parent_->lossyScale() : worldScale;
  }
  NotifyChanged();
  owner_.scene().RefreshActive(owner_);
}

// Only direct children are compared at each step, and the first match wins without backtracking:
// for "a/b", a first "a" lacking "b" gives null even if a second "a" has one. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->owner_.name() == name) {
        next = child;
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

glm::vec3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = Euler(degrees);
  NotifyChanged();
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(glm::vec3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  NotifyChanged();
}

glm::quat Transform::rotation() const {
  if (poseStale_) RefreshPose();
  return worldRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding error from building up.
  localRotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
  NotifyChanged();
}

glm::vec3 Transform::eulerAngles() const { return EulerAngles(rotation()); }

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  if (poseStale_) RefreshPose();
  return worldScale_;
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  SetRotation(LookRotation(target - position(), worldUp));
}

void Transform::RefreshPose() const {
  if (parent_) {
    worldRotation_ = parent_->rotation() * localRotation_;
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  poseStale_ = false;
}

void Transform::RefreshMatrix() const {
  // Translation times rotation times scale, written out: the product of the three matrices is
  // the rotation's columns scaled, with the position beside them, and the two products it takes
  // cost more than the rest of a refresh. Adding 0 turns a position of -0 into +0, as they did.
  const glm::mat3 rotation = glm::mat3_cast(localRotation_);
  glm::mat4 local(1.0f);
  for (int axis = 0; axis < 3; ++axis)
    local[axis] = glm::vec4(rotation[axis] * localScale_[axis], 0.0f);
  local[3] = glm::vec4(localPosition_ + 0.0f, 1.0f);
  localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  matrixStale_ = false;
  inverseStale_ = true;
  ++owner_.scene().worldMatricesComputed_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
  // Must come before the inverseStale_ test: fetching the matrix may run RefreshMatrix, which sets
  // that flag.
  const glm::mat4& localToWorld = localToWorldMatrix();
  if (!worldToLocal_) worldToLocal_ = std::make_unique<glm::mat4>();
  if (inverseStale_) {
    *worldToLocal_ = glm::inverse(localToWorld);
    inverseStale_ = false;
  }
  return glm::vec3(*worldToLocal_ * glm::vec4(worldPoint, 1.0f));
}

void Transform::AddWatcher(TransformWatcher& watcher) {
  // The link lives in the watcher itself, so it can sit in one list, once. The newest watcher is
  // told first.
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
  CountWatchers(1);
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
  // Walks the links rather than the watchers, so removing the head needs no special case; an
  // unknown watcher leaves the counts alone.
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
    if (*link == &watcher) {
      *link = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      CountWatchers(-1);
      return;
    }
  }
}

void Transform::NotifyTree() {
  // A watcher may remove itself while it is told; take the next link first.
  for (TransformWatcher* watcher = watchers_; watcher;) {
    TransformWatcher* next = watcher->nextWatcher_;
    watcher->OnTransformChanged(*this);
    watcher = next;
  }
  for (Transform* child : children_) child->NotifyChanged();
}

void Transform::CountWatchers(int count) {
  // watchedBelow_ therefore includes this node's own watchers as well as its descendants'.
  for (Transform* at = this; at; at = at->parent_) at->watchedBelow_ += count;
}

void Transform::Detach() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  // The whole subtree's count leaves every former ancestor, which needs parent_ still set.
  if (watchedBelow_ > 0) parent_->CountWatchers(-watchedBelow_);
  parent_ = nullptr;
}

void Transform::Attach(Transform* parent) {
  parent_ = parent;
  if (!parent_) return;
  parent_->children_.push_back(this);
  if (watchedBelow_ > 0) parent_->CountWatchers(watchedBelow_);
}

}  // namespace engine
