#pragma once

#include "engine/scene/component.h"

namespace game {

/// Stands in for the first game's tutorial until it is built: it only keeps the current step
/// and takes the gameplay's reports, one step at a time; no texts, camera, pads or saving.
class TutorialManager : public engine::Component {
 public:
  /// The current step; -1 before step 0.
  int GetStepID() const { return _stepID; }

  /// The action that completes step `index` happened. Taken only when it is the next step, step
  /// 0, or forced by `load` above 0; a step already reached is ignored.
  void NextStep(int index, int load);

  int _stepID = -1;
};

}  // namespace game
