#include "engine/animation/animator_controller.h"

#include <algorithm>

namespace engine {

namespace {

bool EndsAtOnce(const AnimatorState& state) { return !state.clip || !(state.clip->length > 0.0f); }

/// For each state, the state it is sure to move on to once it has ended, or -1: the first
/// transition the animator tries there, those from any state first (but none to the state
/// itself), if that one needs nothing.
std::vector<int> ForcedNext(const AnimatorController& controller) {
  constexpr int kNone = -1;
  std::vector<const AnimatorTransition*> first(controller.states.size(), nullptr);
  std::vector<const AnimatorTransition*> fromAny;  // the first two are all a state may need
  for (const AnimatorTransition& transition : controller.transitions) {
    if (transition.from == AnimatorTransition::kAnyState) {
      if (fromAny.size() < 2) fromAny.push_back(&transition);
    } else if (!first[static_cast<std::size_t>(transition.from)]) {
      first[static_cast<std::size_t>(transition.from)] = &transition;
    }
  }
  std::vector<int> next(controller.states.size(), kNone);
  for (std::size_t state = 0; state < next.size(); ++state) {
    const AnimatorTransition* tried = first[state];
    for (auto it = fromAny.rbegin(); it != fromAny.rend(); ++it) {
      if ((*it)->to != static_cast<int>(state)) tried = *it;
    }
    if (tried && tried->conditions.empty() && EndsAtOnce(controller.states[state])) {
      next[state] = tried->to;
    }
  }
  return next;
}

}  // namespace

std::vector<int> EndlessRound(const AnimatorController& controller) {
  const std::vector<int> next = ForcedNext(controller);
  enum Mark : char { kUnseen, kOnWalk, kDone };
  std::vector<Mark> marks(next.size(), kUnseen);
  for (std::size_t start = 0; start < next.size(); ++start) {
    std::vector<int> walk;
    int at = static_cast<int>(start);
    while (at >= 0 && marks[static_cast<std::size_t>(at)] == kUnseen) {
      marks[static_cast<std::size_t>(at)] = kOnWalk;
      walk.push_back(at);
      at = next[static_cast<std::size_t>(at)];
    }
    if (at >= 0 && marks[static_cast<std::size_t>(at)] == kOnWalk) {
      return {std::find(walk.begin(), walk.end(), at), walk.end()};
    }
    for (int state : walk) marks[static_cast<std::size_t>(state)] = kDone;
  }
  return {};
}

int AnimatorController::FindParameter(std::string_view wanted) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == wanted) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindState(std::string_view wanted) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == wanted) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
