/*
 * Plays a state machine of keyframed clips on a game object. The animation system calls Step while
 * the component is registered, between OnEnable and OnDisable. A step moves the state's time on,
 * poses the clip's targets, calls the events whose times were passed and then takes at most one
 * transition. Events and activation hooks may run code that swaps the controller or restarts the
 * animator, so the playing methods return false when the state they began with is gone, and their
 * callers stop there. Setting a parameter writes values_, which the transitions test at the end of
 * a step, and wakes a resting animator.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {
// A clip looping much faster than frames (a tiny length, a huge speed) would otherwise fire its
// events thousands of times in one frame; past this many loops a step plays only the last ones.
constexpr double kMaxLoopsPerStep = 64.0;

// An empty path or "." is the animator's own object, which needs no child lookup.
bool IsSelf(const std::string& path) { return path.empty() || path == "."; }

std::string EventSeconds(float time) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(time));
  return text;
}
}  // namespace

// Progress, parameter values and targets_ are left out: the targets were found from the original
// object, so a copy using them would pose the wrong objects.
Animator::Animator(const Animator& other)
    : Component(other), controllerName_(other.controllerName_), controller_(other.controller_) {}

// The "controller" field is bound to the name; Resolve finds the controller itself later. Since
// Call looks methods up by name on the animator's own object, a clip event can set one of this
// animator's parameters.
void Animator::Register(TypeRegistry& registry) {
  registry.Add<Animator>("Animator")
      .Field("controller", &Animator::controllerName_)
      .Method("SetBool", &Animator::SetBool)
      .Method("GetBool", &Animator::GetBool)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::Awake() {
  // A copy made by Instantiate arrives with its controller but none of its original's progress.
  if (controller_) {
    Restart();
  } else {
    // A failed lookup is not logged here: Step and the parameter setters try again and report it
    // then.
    Resolve();
  }
}

void Animator::OnEnable() { world().animation().Register(*this); }

void Animator::OnDisable() {
  world().animation().Unregister(*this);
  // Enabling again therefore begins at the default state with default parameters. The restart also
  // changes entry_, so a step in progress notices when one of its own callbacks disabled the
  // animator.
  Restart();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  controllerName_ = controller_ ? controller_->name : std::string();
  Restart();
}

void Animator::SetControllerName(std::string name) {
  controllerName_ = std::move(name);
  // The held controller has to go before Resolve, which returns at once while there is one. If the
  // new name is unknown, the Restart in between has already left state_ at -1, so the old
  // controller does not play on.
  controller_.reset();
  Restart();
  Resolve();
}

// Looks the name up while no controller is held. Step and the setters repeat this, so a controller
// that joins the library later is still picked up.
bool Animator::Resolve() {
  if (controller_) return true;
  if (controllerName_.empty()) return false;
  controller_ = world().animation().library().FindController(controllerName_);
  if (!controller_) return false;
  Restart();
  return true;
}

// Goes back to the default state and parameter values; with no controller or no states, state_
// stays -1 and Step has nothing to play. The clip itself is started by the next Step, which sees
// started_ false.
void Animator::Restart() {
  ++entry_;
  resting_ = false;
  targets_.clear();
  stateTime_ = 0.0;
  started_ = false;
  values_.clear();
  touched_.clear();
  state_ = -1;
  if (!controller_ || controller_->states.empty()) return;
  for (const AnimatorParameter& parameter : controller_->parameters) {
    // Triggers start unset, whatever their default says.
    values_.push_back(parameter.kind != ParameterKind::kTrigger && parameter.defaultValue ? 1 : 0);
  }
  touched_.assign(values_.size(), 0);
  const int count = static_cast<int>(controller_->states.size());
  // An index out of range falls back to the first state: with 3 states, a default of 5 starts
  // state 0.
  state_ = controller_->defaultState >= 0 && controller_->defaultState < count
               ? controller_->defaultState
               : 0;
}

void Animator::Warn(const std::string& key, const std::string& text) const {
  world().animation().WarnOnce(key, text);
}

// --- Parameters --------------------------------------------------------------------------------

void Animator::ReportNoController() const {
  // The key decides what counts as a repeat. Objects without a controller are told apart by path,
  // while twenty objects naming the same missing controller log one line between them.
  if (controllerName_.empty()) {
    Warn("no controller:" + gameObject().path(),
         "Animator on \"" + gameObject().path() + "\" has no controller; it stays still");
  } else {
    Warn("controller:" + controllerName_, "Animator on \"" + gameObject().path() +
                                              "\": no animation controller is named \"" +
                                              controllerName_ + "\"; it stays still");
  }
}

// The parameter's index, or -1 after a warning when the controller, the name or the kind does not
// fit. An auto-reset bool passes as a bool here.
int Animator::FindParameter(const std::string& name, bool trigger) const {
  if (!controller_) {
    ReportNoController();
    return -1;
  }
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    Warn("parameter:" + controller_->name + ":" + name,
         "Animator on \"" + gameObject().path() + "\": controller \"" + controller_->name +
             "\" has no parameter \"" + name + "\"; ignored");
    return -1;
  }
  const bool isTrigger =
      controller_->parameters[static_cast<std::size_t>(index)].kind == ParameterKind::kTrigger;
  if (isTrigger != trigger) {
    Warn("kind:" + controller_->name + ":" + name,
         "Animator on \"" + gameObject().path() + "\": \"" + name + "\" of controller \"" +
             controller_->name + "\" is " +
             (isTrigger ? "a trigger, not a bool" : "a bool, not a trigger") + "; ignored");
    return -1;
  }
  return index;
}

void Animator::SetBool(const std::string& name, bool value) {
  // Resolve must come before the write: finding the controller restarts the animator, which would
  // wipe a value stored earlier.
  Resolve();
  const int index = FindParameter(name, false);
  if (index < 0) return;
  values_[static_cast<std::size_t>(index)] = value ? 1 : 0;
  touched_[static_cast<std::size_t>(index)] = 1;
  resting_ = false;
}

// Being const, this does not resolve the controller, and reads false without a log until there is
// one. The kind is not tested, so a trigger's name tells whether it is still set.
bool Animator::GetBool(const std::string& name) const {
  if (!controller_) return false;
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    FindParameter(name, false);  // logs the unknown name
    return false;
  }
  return values_[static_cast<std::size_t>(index)] != 0;
}

// The trigger stays set over any number of steps until a transition that tests it is taken,
// ResetTrigger clears it or the animator restarts. Setting it twice before then counts once.
void Animator::SetTrigger(const std::string& name) {
  Resolve();
  const int index = FindParameter(name, true);
  if (index < 0) return;
  values_[static_cast<std::size_t>(index)] = 1;
  resting_ = false;
}

void Animator::ResetTrigger(const std::string& name) {
  Resolve();
  const int index = FindParameter(name, true);
  if (index < 0) return;
  values_[static_cast<std::size_t>(index)] = 0;
  // Clearing wakes the animator too, since a condition may ask for a trigger that is not set.
  resting_ = false;
}

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  return state_ >= 0 ? controller_->states[static_cast<std::size_t>(state_)].name : kNone;
}

// --- Playing -----------------------------------------------------------------------------------

const AnimatorState& Animator::State() const {
  // Needs a controller and state_ at 0 or above, which Step checks before it plays anything.
  return controller_->states[static_cast<std::size_t>(state_)];
}

const AnimationClip* Animator::clip() const { return State().clip.get(); }

void Animator::Step(float seconds) {
  if (resting_) {
    // The same sum as a step that plays, so that the state's time reads the same.
    stateTime_ += static_cast<double>(seconds) * static_cast<double>(restingSpeed_);
    return;
  }
  if (!Resolve()) {
    if (!controllerName_.empty()) ReportNoController();  // none at all is no mistake: it idles
    return;
  }
  if (state_ < 0) return;
  // An auto-reset bool lasts one step unless it is set again. Set to true between steps, it is
  // kept by the next step, which clears its touched flag; the step after finds the flag clear and
  // puts the value back to 0.
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (controller_->parameters[i].kind != ParameterKind::kAutoResetBool) continue;
    if (!touched_[i]) values_[i] = 0;
    touched_[i] = 0;
  }
  // A callback may swap the controller; the one being played lives until this step is over.
  const std::shared_ptr<const AnimatorController> playing = controller_;
  if (!started_ && !PlayStart()) return;
  bool loopEnded = false;
  if (!Advance(seconds, loopEnded)) return;
  // Taken after Advance, so that a transition changes entry_ and the state just entered is not put
  // to rest.
  const std::uint32_t entry = entry_;
  TakeTransition(loopEnded);
  // No transition fired: unless a parameter is set, none will while the state stays played out.
  resting_ = Live(entry) && PlayedOut();
  if (resting_) restingSpeed_ = State().speed;
}

// Whether further steps would change nothing but the time. A looping clip does not rest; a
// one-second clip with an event at 1.5 s rests from 1.5 s on.
bool Animator::PlayedOut() const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // An auto-reset bool still true falls back at the next step.
    if (controller_->parameters[i].kind == ParameterKind::kAutoResetBool && values_[i]) {
      return false;
    }
  }
  const AnimationClip* playing = clip();
  if (!playing) return true;
  if (Loops(*playing) || stateTime_ < static_cast<double>(playing->length)) return false;
  // Events past the clip's end still fire when the state's time reaches them.
  return std::all_of(playing->events.begin(), playing->events.end(),
                     [this](const AnimationEvent& event) { return event.time <= stateTime_; });
}

// Resets the playing state but keeps the parameters. PlayStart must follow to find the new clip's
// targets.
void Animator::Enter(int state) {
  ++entry_;
  resting_ = false;
  state_ = state;
  stateTime_ = 0.0;
  started_ = false;
  targets_.clear();
}

bool Animator::PlayStart() {
  // Set before any callback runs, so that a Restart inside one, which clears it, is not
  // overwritten.
  started_ = true;
  const AnimationClip* playing = clip();
  if (!playing) return true;
  if (playing->loop && !Loops(*playing)) {
    Warn("no length:" + playing->name,
         "clip \"" + playing->name + "\" loops but has no length above 0; it plays once");
  }
  targets_.clear();
  for (const AnimationTrack& track : playing->tracks) {
    GameObject* target = &gameObject();
    if (!IsSelf(track.path)) {
      Transform* found = transform().Find(track.path);
      target = found ? &found->gameObject() : nullptr;
      if (!target) {
        Warn("path:" + playing->name + ":" + track.path,
             "Animator on \"" + gameObject().path() + "\": clip \"" + playing->name +
                 "\" animates \"" + track.path +
                 "\", which is no child of it; its keys are skipped");
      }
    }
    // A missing target is stored as null, because ApplyPose pairs targets_[i] with tracks[i].
    targets_.emplace_back(target);
  }
  // The pose goes first, so events at time 0 find the object already posed. They need the
  // inclusive start, as Advance leaves out the time it starts from.
  return ApplyPose(0.0f) && FireEvents(0.0, 0.0, true);
}

bool Animator::Advance(float seconds, bool& loopEnded) {
  const AnimatorState& state = State();
  const double from = stateTime_;
  stateTime_ += static_cast<double>(seconds) * static_cast<double>(state.speed);
  const AnimationClip* playing = state.clip.get();
  if (!playing) return true;
  if (Loops(*playing)) {
    const double length = playing->length;
    // True when the step crosses a loop boundary: with a length of 2, going from 1.9 to 2.1 takes
    // the loop count from 0 to 1.
    loopEnded = std::floor(stateTime_ / length) > std::floor(from / length);
  }
  // A clip that holds its end stops writing there, so code may move the object afterwards (and
  // watchers of the transform hear of no change that did not happen).
  const float clipTime = ClipTime(*playing, stateTime_);
  if (clipTime != posedAt_ && !ApplyPose(clipTime)) return false;
  return FireEvents(from, stateTime_, false);
}

bool Animator::ApplyPose(float clipTime) {
  const std::uint32_t entry = entry_;
  posedAt_ = clipTime;
  const AnimationClip& playing = *clip();
  for (std::size_t i = 0; i < playing.tracks.size(); ++i) {
    const AnimationTrack& track = playing.tracks[i];
    GameObject* target = targets_[i].get();
    if (!target) continue;
    Transform& at = target->transform();
    if (!track.position.empty()) {
      const glm::vec3 position = Sample(track.position, clipTime);
      if (position != at.localPosition()) at.SetLocalPosition(position);
    }
    if (!track.rotation.empty()) {
      const glm::quat rotation = Sample(track.rotation, clipTime);
      if (rotation != at.localRotation()) at.SetLocalRotation(rotation);
    }
    if (!track.scale.empty()) {
      const glm::vec3 scale = Sample(track.scale, clipTime);
      if (scale != at.localScale()) at.SetLocalScale(scale);
    }
  }
  // Switching objects on and off runs their hooks, which may do anything: the poses go first.
  for (std::size_t i = 0; i < playing.tracks.size(); ++i) {
    const AnimationTrack& track = playing.tracks[i];
    GameObject* target = targets_[i].get();
    if (!target || track.active.empty()) continue;
    const bool active = Sample(track.active, clipTime);
    if (target->activeSelf() == active) continue;
    target->SetActive(active);
    // A hook that restarted the animator has cleared targets_, so going on would index into an
    // emptied list.
    if (!Live(entry)) return false;
  }
  return true;
}

// Calls the events in (from, to], so an event right on the border of two steps fires in the
// earlier one and not again. `includeFrom` also admits `from` itself.
bool Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClip& playing = *clip();
  if (playing.events.empty()) return true;
  const auto passed = [&](double time) {
    return (includeFrom ? time >= from : time > from) && time <= to;
  };
  if (!Loops(playing)) {
    for (const AnimationEvent& event : playing.events) {
      if (passed(event.time) && !Call(event)) return false;
    }
    return true;
  }
  // Each loop passed fires the events again, in time order. The loops are counted, not stepped
  // through as times: past 2^53 loops of a tiny clip, adding one loop to a time changes nothing.
  const double length = playing.length;
  const double lastLoop = std::floor(to / length);
  // With a length of 1, a step from 0.5 to 100.5 would start at loop 0; the limit moves the start
  // to loop 36, and loops 36 to 100 are played.
  const double firstLoop = std::max({0.0, std::floor(from / length), lastLoop - kMaxLoopsPerStep});
  const int loops = static_cast<int>(std::clamp(lastLoop - firstLoop, 0.0, kMaxLoopsPerStep));
  for (int i = 0; i <= loops; ++i) {
    const double loop = firstLoop + i;
    for (const AnimationEvent& event : playing.events) {
      // The test uses time since the state began, which trims the first and last loop. With a
      // length of 2 and an event at 0.5, a step from 1.9 to 2.6 rejects 0.5 in loop 0 and fires
      // 2.5 in loop 1.
      if (passed(loop * length + event.time) && !Call(event)) return false;
    }
  }
  return true;
}

// Calls the method on each component of the object that has it. A failed or unmatched call is
// logged and playing goes on; false means that a receiver ended the state being played.
bool Animator::Call(const AnimationEvent& event) {
  const std::uint32_t entry = entry_;
  const AnimationClip& playing = *clip();
  // The call may add components to the object: walk handles taken beforehand.
  std::vector<Ref<Component>> receivers;
  for (const auto& component : gameObject().components()) receivers.emplace_back(component.get());
  const TypeRegistry& types = TypeRegistry::Global();
  bool found = false;
  for (const Ref<Component>& receiver : receivers) {
    Component* component = receiver.get();
    if (!component) continue;
    const ComponentTypeInfo* type = types.Find(*component);
    const MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
    if (!method) continue;
    found = true;
    std::string error;
    if (!method->invoke(*component, event.arguments, error)) {
      Warn("call:" + playing.name + ":" + event.method + ":" + type->name(),
           "Animator on \"" + gameObject().path() + "\": clip \"" + playing.name + "\" calls " +
               type->name() + "." + event.method + " at " + EventSeconds(event.time) + ": " +
               error + "; skipped");
    }
    if (!Live(entry)) return false;
  }
  if (!found) {
    Warn("method:" + playing.name + ":" + event.method,
         "Animator on \"" + gameObject().path() + "\": clip \"" + playing.name + "\" calls \"" +
             event.method + "\" at " + EventSeconds(event.time) +
             ", which no component of the object has; skipped");
  }
  return true;
}

bool Animator::TakeTransition(bool loopEnded) {
  const AnimatorController& controller = *controller_;
  const AnimationClip* playing = clip();
  // A state without a clip counts as ended at once. A looping clip is at its end just in the step
  // that completes a loop, so an exit-time transition whose conditions come true later waits for
  // the next boundary.
  const bool atEnd =
      !playing ||
      (Loops(*playing) ? loopEnded : stateTime_ >= static_cast<double>(playing->length));
  // Transitions from any state are tried before the current state's own.
  for (const bool fromAny : {true, false}) {
    for (const AnimatorTransition& transition : controller.transitions) {
      if (fromAny != (transition.from == AnimatorTransition::kAnyState)) continue;
      if (!fromAny && transition.from != state_) continue;
      if (fromAny && transition.to == state_) continue;  // else it would restart every step
      if (transition.exitTime && !atEnd) continue;
      const bool holds = std::all_of(
          transition.conditions.begin(), transition.conditions.end(),
          [&](const AnimatorCondition& condition) {
            return (values_[static_cast<std::size_t>(condition.parameter)] != 0) == condition.value;
          });
      if (!holds) continue;
      // Taking the transition uses up the triggers it tested. Bools and triggers it did not test
      // keep their values for later transitions.
      for (const AnimatorCondition& condition : transition.conditions) {
        const auto index = static_cast<std::size_t>(condition.parameter);
        if (controller.parameters[index].kind == ParameterKind::kTrigger) values_[index] = 0;
      }
      Enter(transition.to);
      // The new state's first pose and its events at time 0 belong to this same step; its own
      // transitions wait for the next one.
      return PlayStart();
    }
  }
  return true;
}

}  // namespace engine
