#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// Plays a controller's states on its object: the current state's clip poses the object and its
/// children, and fires its events, at every animation step (once a frame, after routines).
///
/// A step: auto-reset bools not set since the last step fall back to false; the state's clip
/// advances by the frame's seconds times the state's speed, setting the pose and firing the
/// events it passes; then at most one transition fires, and the new state's clip starts at 0
/// (its pose and its events at 0 at once). Switches are instant, with no blending. A clip that
/// holds its end stops writing the pose there, so the game may move the object afterwards.
///
/// Disabling the animator (or its object) rewinds it: default state, default parameter values.
/// Bad names (an unknown parameter, a controller or a child that does not exist, an event method
/// no component has) are logged once and otherwise ignored.
class Animator : public Component {
 public:
  Animator() = default;
  /// For `Instantiate`: the same controller, played afresh.
  Animator(const Animator& other);
  /// Adds the type to `registry`: field "controller" (a name in the world's animation library);
  /// methods SetBool, GetBool, SetTrigger, ResetTrigger.
  static void Register(TypeRegistry& registry);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Plays `controller` from its default state; null stops animating.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  /// Plays the controller of that name from the world's animation library (scene files name it).
  void SetControllerName(std::string name);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetBool(const std::string& name, bool value);
  /// A trigger reads true while set. False with no controller.
  bool GetBool(const std::string& name) const;
  /// Stays set until a transition that requires it fires, so a trigger set while none can take
  /// it waits for one that can.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  /// "" with no controller.
  const std::string& currentStateName() const;
  /// Seconds of clip played in the current state, speed applied; keeps growing once a clip that
  /// holds its end has reached it.
  double stateTime() const { return stateTime_; }

 private:
  friend class AnimationSystem;

  void Step(float seconds);
  bool Resolve();
  void ReportNoController() const;
  void Restart();
  /// Index of `name` if it is a parameter of the kind asked for; else logs once and gives -1.
  int FindParameter(const std::string& name, bool trigger) const;
  void Enter(int state);
  // These return false when a callback (an event, an object switched on or off) has disabled
  // or restarted this animator: the rest of the step is then dropped.
  bool PlayStart();
  bool Advance(float seconds, bool& loopEnded);
  bool ApplyPose(float clipTime);
  bool FireEvents(double from, double to, bool includeFrom);
  bool Call(const AnimationEvent& event);
  bool Live(std::uint32_t entry) const { return entry == entry_ && isActiveAndEnabled(); }
  bool TakeTransition(bool loopEnded);
  /// The state has nothing left to play: its clip has ended and fired its events, and no
  /// auto-reset bool is still true.
  bool PlayedOut() const;
  const AnimatorState& State() const;
  const AnimationClip* clip() const;
  void Warn(const std::string& key, const std::string& text) const;

  std::string controllerName_;  // the scene field "controller"
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::uint8_t> values_;   // per parameter
  std::vector<std::uint8_t> touched_;  // per parameter: an auto-reset bool set since the last step
  std::vector<Ref<GameObject>> targets_;  // per track of the current clip; null if missing
  int state_ = -1;
  double stateTime_ = 0.0;
  float posedAt_ = 0.0f;     // the clip time of the pose last set
  bool started_ = false;     // the current state's start (pose and events at 0) has played
  std::uint32_t entry_ = 0;  // changes at every state entry and restart
  // Played out with no transition to take: steps only count the time until a parameter is set
  // or the state changes. Most animators idle so nearly all the time.
  bool resting_ = false;
  // The resting state's speed, kept here so that a resting step reads nothing but this object.
  float restingSpeed_ = 0.0f;
};

}  // namespace engine
