#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"

namespace engine {

class Collider;
class GameObject;
class Routine;
class Transform;
class World;

/// Behaviour attached to a game object. The world calls the hooks; override those you need.
///
/// Order: `Awake` once, when the object is first active in the hierarchy (even if the component
/// is disabled); `OnEnable` each time the component becomes enabled on an active object;
/// `Start` once, before its first `FixedUpdate` or `Update`; `OnDisable` when it stops being
/// enabled and active, and when it is destroyed. A type may declare
/// `static constexpr int kExecutionOrder` (default 0): lower runs first in every pass.
class Component : public Object {
 public:
  Component() = default;
  /// Copies the enabled flag, for `Instantiate`; the copy belongs to no object yet.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override = default;
  // Components are pooled apart from other objects: see component_pool.h.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The defaults take the component off the per-frame lists, so an empty hook costs nothing.
  virtual void Update() { wantsUpdate_ = false; }
  virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return enabledActive_ && !gone_; }

  /// Starts `routine`, owned by this component: it runs at once up to its first wait and ends,
  /// never to resume, when the component is destroyed.
  void StartRoutine(Routine routine);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  /// Takes this component off the Update pass from the end of the current one, until
  /// `ResumeUpdate`: a component idle most of the time (a box between animations) then costs
  /// nothing per frame.
  void PauseUpdate() { wantsUpdate_ = false; }
  /// Puts it back in its place in the pass: Update runs in this frame's pass if its turn has not
  /// come yet, as if it had never left.
  void ResumeUpdate();

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  using CloneFunction = std::unique_ptr<Component> (*)(const Component&);

  // Kept small: the per-frame passes touch one cache line per component.
  GameObject* owner_ = nullptr;
  CloneFunction clone_ = nullptr;
  std::uint64_t sequence_ = 0;  // creation order: scene order among equal priorities
  int executionOrder_ = 0;
  int routines_ = 0;  // routines started and not yet ended
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool enabledActive_ : 1 = false;
  bool started_ : 1 = false;
  bool startQueued_ : 1 = false;
  bool wantsUpdate_ : 1 = true;
  bool inUpdateList_ : 1 = false;
  bool wantsFixedUpdate_ : 1 = true;
  bool gone_ : 1 = false;  // destroyed: freed at the end of the frame
};

}  // namespace engine

// The template members need the complete GameObject.
#include "engine/scene/game_object.h"
