#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class Animator;
class SphereCollider;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

class CameraScript;
class MeshArrowsController;

/// Leads a first game from the first garbage piece to a hired worker, one step at a time. The
/// gameplay reports each action with `NextStep`; a step shows its text, moves the text panel,
/// the camera and the guide arrows to its target and reveals the pads that belong to it. The
/// report of the last action finishes the tutorial for good. Until then every start of the game
/// wipes the save and begins again at step 0.
class TutorialManager : public engine::Component {
 public:
  /// First of all: the wipe must come before any other component reads the save.
  static constexpr int kExecutionOrder = INT_MIN;
  /// The number of steps; a report of this one finishes the tutorial.
  static constexpr int kStepCount = 14;
  /// The bonus the popup hands out once.
  static constexpr float kBonusMoney = 110.0f;

  static void Register(engine::TypeRegistry& registry);

  /// Removes the tutorial's objects in a run after the finish; otherwise wipes the save, hides
  /// every floor button and takes step 0.
  void Awake() override;

  /// The current step; -1 before step 0.
  int GetStepID() const { return _stepID; }
  /// The tutorial has finished, in this run or an earlier one: nothing more is taken.
  bool Finished() const { return finished_; }
  /// The text of the current step; empty before step 0 or when the scene has none for it.
  std::string CurrentText() const;

  /// The action that completes step `index` happened. Taken when it is the next step, step 0, or
  /// forced by `load` above 0; a step already reached is ignored. A report further ahead repeats
  /// the current step. Step `kStepCount` finishes the tutorial.
  void NextStep(int index, int load);
  /// Pays the bonus, once.
  void CollectMoney();
  /// Hides the bonus popup.
  void CloseUIWrapper();

  /// The bonus popup, driven by its bool "show".
  engine::Ref<engine::Animator> bonusAnimator;
  /// Each step's text, by step.
  std::vector<std::string> tutorialText;
  /// Shows the current step's text.
  engine::Ref<engine::TextLabel> tutorialDisplayText;
  /// Guide objects that only the tutorial needs; removed in a run after the finish.
  engine::Ref<engine::GameObject> playerArrowWrapper;
  /// The highlight on the upgrade window's button.
  engine::Ref<engine::GameObject> tutorialUpgradeCircle;
  /// The text panel, moved to each step's target.
  engine::Ref<engine::GameObject> textTutorialWrapper;
  /// Each step's target; the last step looks at entry `kVehicleTarget` again.
  std::vector<engine::Ref<engine::GameObject>> targetTransform;
  /// Per step: true keeps the camera on the player.
  std::vector<bool> dontMoveCamera;
  /// Pads and floor buttons hidden at a first start and revealed by their steps; null entries
  /// are allowed.
  std::vector<engine::Ref<engine::GameObject>> buildButtonsOnFloor;
  engine::Ref<CameraScript> cameraScript;
  engine::Ref<MeshArrowsController> meshArrowsController;
  /// The first area's door: closed, then open.
  std::vector<engine::Ref<engine::GameObject>> doorFirstArea;
  /// The trigger volumes the steps switch off and on: the first vehicle's, the loading stack's,
  /// the recycle window's and the in-scene ad buttons'.
  std::vector<engine::Ref<engine::SphereCollider>> sphereColliders;
  int _stepID = -1;
  /// The bonus has been collected in this run.
  bool _isMoneyTaken = false;

 private:
  void TakeStep(int index);
  void SwitchTriggersForStep(int step);
  void RunStepActions(int step);
  void Finish();
  /// A run after the finish: the guide objects go and the first area's door stands open.
  void RemoveForFinishedRun();

  void ShowFloorButton(std::size_t index, bool shown);
  void ShowEveryFloorButton(bool shown);
  void SwitchTrigger(std::size_t index, bool on);
  void OpenFirstDoor();
  void ShowBonus(bool shown);
  void StartFirstVehicleOrder();
  engine::GameObject* Target(std::size_t index) const;
  void Remove(const engine::Ref<engine::GameObject>& object);

  bool finished_ = false;
};

}  // namespace game
