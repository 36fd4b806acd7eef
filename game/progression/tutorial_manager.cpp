#include "game/progression/tutorial_manager.h"

namespace game {

void TutorialManager::NextStep(int index, int load) {
  if (_stepID >= index) return;
  if (load > 0 || index == 0 || index == _stepID + 1) _stepID = index;
}

}  // namespace game
