#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

enum class ParameterKind {
  kBool,
  /// Set until a transition that requires it fires; then unset.
  kTrigger,
  /// A bool that code holds true by setting it every frame (the player's "run"). At each
  /// animation step, before transitions are tried, it turns false unless `SetBool` was called on
  /// it since the step before: the step after a `SetBool(name, true)` sees true, the first step
  /// without one sees false.
  kAutoResetBool,
};

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::kBool;
  bool defaultValue = false;  // bools only
};

/// Holds when the parameter's value is `value`; a trigger holds when set (`value` is true).
struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  bool value = true;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // a state index, or any state but `to`
  int to = 0;
  /// Only once the state's clip has played to its end: any time after for a clip that holds
  /// its end, at the step a loop ends for a looping one, at once for a state with no clip.
  bool exitTime = false;
  std::vector<AnimatorCondition> conditions;  // all must hold
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: the state leaves the pose alone
  float speed = 1.0f;                         // clip seconds per game second, 0 or more
};

/// States and the transitions between them, driven by parameters. Shared, read-only data: each
/// `Animator` keeps its own parameter values and current state.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  /// Tried in order at each animation step, those from any state first; the first whose
  /// conditions hold fires, at most one a step.
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  /// Index of the parameter or state named `name`, or -1.
  int FindParameter(std::string_view wanted) const;
  int FindState(std::string_view wanted) const;
};

/// States that an animator playing `controller` would go round for ever, one a step, whatever
/// its parameters: each ends as soon as it starts (no clip, or one of no length that plays once),
/// and the first transition tried there has no conditions. Empty when there is no such round.
std::vector<int> EndlessRound(const AnimatorController& controller);

}  // namespace engine
