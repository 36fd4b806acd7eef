#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// Hears that a transform's world pose may have changed, by its own setters, a new parent, or a
/// parent's move. The physics world watches its colliders' transforms this way, so that a step
/// looks only at what moved.
class TransformWatcher {
 public:
  TransformWatcher() = default;
  /// A copy watches nothing until it is added to a transform.
  TransformWatcher(const TransformWatcher&) {}
  TransformWatcher& operator=(const TransformWatcher&) = delete;
  virtual ~TransformWatcher() = default;
  virtual void OnTransformChanged(Transform& transform) = 0;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;  // the transform's watchers form a list through here
};

/// Where a game object stands: a pose relative to its parent, and its place in the hierarchy.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Moves this object under `parent` (null: a root), keeping its world pose when
  /// `worldPositionStays`, else its local pose. Refused, with a log line, when `parent` is this
  /// object or below it, or when it would move an object between the scene and its templates.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  /// The descendant at `path` ("Places/Paper"), inactive ones included; null if none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Local pose, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    NotifyChanged();
  }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat rotation) {
    localRotation_ = glm::normalize(rotation);
    NotifyChanged();
  }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    NotifyChanged();
  }
  /// Degrees, each in [0, 360).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  // World pose.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 position);
  glm::quat rotation() const;
  void SetRotation(glm::quat rotation);
  /// Degrees, each in [0, 360).
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  /// Scale in world space, ignoring any skew that rotated parents with uneven scales cause.
  glm::vec3 lossyScale() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  /// Turns this object so that its forward points at `target`.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  /// Kept from one read to the next until this transform or a parent changes.
  const glm::mat4& localToWorldMatrix() const {
    if (matrixStale_) RefreshMatrix();
    return localToWorld_;
  }
  glm::vec3 TransformPoint(glm::vec3 localPoint) const;
  /// The world-to-local matrix is kept too, until the pose changes: a parent that stands still
  /// pays for one inverse however often its children are placed.
  glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
  glm::vec3 TransformDirection(glm::vec3 localDirection) const {
    return rotation() * localDirection;
  }
  glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
  }

  /// Tells `watcher` of every later change of this transform's world pose, until it is removed.
  /// A watcher watches one transform at a time and must be removed before it is destroyed.
  void AddWatcher(TransformWatcher& watcher);
  void RemoveWatcher(TransformWatcher& watcher);

 private:
  friend class Scene;
  void Detach();
  void Attach(Transform* parent);
  // Every setter ends here; code that writes the pose fields directly must call it too.
  void NotifyChanged() {
    // Reading a pose refreshes the parents first, so below a stale transform everything is stale
    // already: unless a watcher is there to hear it again, the walk would change nothing.
    if (poseStale_ && matrixStale_ && watchedBelow_ == 0) return;
    poseStale_ = true;
    matrixStale_ = true;
    if (watchedBelow_ > 0 || !children_.empty()) NotifyTree();
  }
  void NotifyTree();
  /// Adds `count` watchers to this transform's and every parent's count of watchers below.
  void CountWatchers(int count);
  void RefreshPose() const;
  void RefreshMatrix() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  TransformWatcher* watchers_ = nullptr;
  int watchedBelow_ = 0;  // watchers of this transform and of every one below it
  // The world pose, worked out when first read after a change: most objects stand still, and
  // reading a pose must not walk up the hierarchy every time. The rotation and scale are kept
  // apart from the matrix: turning by the current facing needs no matrix.
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  // Made at the first inverse asked for: most objects are never a parent placing children.
  mutable std::unique_ptr<glm::mat4> worldToLocal_;
  mutable bool poseStale_ = true;     // `worldRotation_` and `worldScale_`
  mutable bool matrixStale_ = true;   // `localToWorld_`
  mutable bool inverseStale_ = true;  // `worldToLocal_` is older than the world pose
};

}  // namespace engine
