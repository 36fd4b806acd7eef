#include "engine/animation/animator_controller.h"

namespace engine {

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
