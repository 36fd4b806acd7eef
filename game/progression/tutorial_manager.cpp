/*
 * Drives the tutorial as a step counter that moves forward when gameplay reports an action. Awake
 * either removes the tutorial, if it was finished in an earlier run, or hides the floor buttons
 * and takes step 0. From then on NextStep decides whether a report counts, TakeStep points the
 * text, camera and arrows at the new target, and two further methods apply the triggers and the
 * actions of the current step. A report past the last step goes to Finish, which saves the end,
 * shows the buttons and destroys the tutorial's object.
 */
#include "game/progression/tutorial_manager.h"

#include <cstddef>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/saved_keys.h"
#include "game/core/wallet.h"
#include "game/core/window_show.h"
#include "game/delivery/vehicle_manager.h"
#include "game/delivery/vehicle_task.h"
#include "game/monetisation/ads_view.h"
#include "game/monetisation/ga_events.h"
#include "game/player/camera_script.h"
#include "game/progression/mesh_arrows_controller.h"
#include "game/progression/upgrade_manager.h"

namespace game {

namespace {

// The floor buttons the steps reveal, by their place in `buildButtonsOnFloor`.
constexpr std::size_t kSecondMachinePad = 0;
constexpr std::size_t kGarbageWorkerButton = 5;
constexpr std::size_t kSortingModulePad = 6;
constexpr std::size_t kUpgradeWindowButton = 15;
constexpr std::size_t kFirstMachineUpgradePad = 16;
constexpr std::size_t kFirstMachinePad = 17;
// One more than the highest place above, 17. Register gives it as the least number of entries for
// buildButtonsOnFloor, so a new, higher place has to raise it.
constexpr std::size_t kFloorButtonCount = 18;

// The trigger volumes the steps switch, by their place in `sphereColliders`.
constexpr std::size_t kFirstVehicleTrigger = 0;
constexpr std::size_t kLoadingStackTrigger = 1;
constexpr std::size_t kRecycleWindowTrigger = 2;
// The highest place in the list; Register derives its minimum of 3 + 1 = 4 entries from it.
constexpr std::size_t kAdButtonsTrigger = 3;

// From the machine's upgrade on, the recycle window and then the ad buttons stay out of the way.
constexpr int kRecycleWindowOffFrom = 8;
constexpr int kAdButtonsOffFrom = 10;

// The steps' camera moves: from `delay` seconds after the step for `timer` seconds after it.
constexpr float kStepViewSeconds = 2.0f;
// With these two values a step's view lasts from 0.3 to 2 seconds after the step, so 1.7 seconds;
// the last one runs from 0.1 to 3.
constexpr float kStepViewDelay = 0.3f;
constexpr float kLastViewSeconds = 3.0f;
constexpr float kLastViewDelay = 0.1f;
// The last step looks at the first vehicle again, which now takes orders.
constexpr std::size_t kVehicleTarget = 5;

}  // namespace

void TutorialManager::Register(engine::TypeRegistry& registry) {
  registry.Add<TutorialManager>("TutorialManager")
      .Field("bonusAnimator", &TutorialManager::bonusAnimator)
      .Field("tutorialText", &TutorialManager::tutorialText)
      .MinEntries(kStepCount)
      .Field("tutorialDisplayText", &TutorialManager::tutorialDisplayText)
      .Field("playerArrowWrapper", &TutorialManager::playerArrowWrapper)
      .Field("tutorialUpgradeCircle", &TutorialManager::tutorialUpgradeCircle)
      .Field("textTutorialWrapper", &TutorialManager::textTutorialWrapper)
      .Field("targetTransform", &TutorialManager::targetTransform)
      .MinEntries(kStepCount)
      .Field("dontMoveCamera", &TutorialManager::dontMoveCamera)
      .Field("buildButtonsOnFloor", &TutorialManager::buildButtonsOnFloor)
      .MinEntries(kFloorButtonCount)
      .Field("cameraScript", &TutorialManager::cameraScript)
      .Field("meshArrowsController", &TutorialManager::meshArrowsController)
      .Field("doorFirstArea", &TutorialManager::doorFirstArea)
      .MinEntries(2)
      .Field("sphereColliders", &TutorialManager::sphereColliders)
      .MinEntries(kAdButtonsTrigger + 1)
      .Method("NextStep", &TutorialManager::NextStep)
      .Method("CollectMoney", &TutorialManager::CollectMoney)
      .Method("CloseUIWrapper", &TutorialManager::CloseUIWrapper)
      .Method("GetStepID", &TutorialManager::GetStepID);
}

void TutorialManager::Awake() {
  // Has to be below 0, or the guard in NextStep would drop the report of step 0 that ends this
  // method.
  _stepID = -1;
  if (!SavedKeys::WipeUnlessTutorialFinished(world().prefs())) {
    RemoveForFinishedRun();
    return;
  }
  ShowEveryFloorButton(false);
  NextStep(0, 1);
}

std::string TutorialManager::CurrentText() const {
  if (_stepID < 0 || static_cast<std::size_t>(_stepID) >= tutorialText.size()) return {};
  return tutorialText[static_cast<std::size_t>(_stepID)];
}

// At step 4, a report of 5 is taken. A report of 7 with load 0 takes no step but runs the actions
// of step 4 again, so a step's actions can run more than once. With load 1 it jumps to 7, and the
// actions of 5 and 6 are not run. A report of 4 or lower is dropped.
void TutorialManager::NextStep(int index, int load) {
  // Reports can still arrive in the frame the finished tutorial is removed; they change nothing.
  if (finished_ || _stepID >= index) return;
  // Tested before the order of steps, so this report finishes the tutorial from whatever step it
  // is at.
  if (index >= kStepCount) {
    Finish();
  } else {
    if (load > 0 || index == 0 || index == _stepID + 1) TakeStep(index);
    SwitchTriggersForStep(_stepID);
    RunStepActions(_stepID);
  }
  // Finish leaves the step number alone, so a tutorial finished from step 13 keeps 13 in the save,
  // and the console reports that number afterwards.
  GAEvents::Event("Tutorial_STEP_" + std::to_string(_stepID), 1);
  Save(world().prefs(), SavedKeys::TutorialStepID, _stepID);
}

void TutorialManager::TakeStep(int index) {
  // Set first, because CurrentText picks the text by this number.
  _stepID = index;
  const auto step = static_cast<std::size_t>(index);
  if (engine::TextLabel* text = tutorialDisplayText.get()) text->SetText(CurrentText());
  // May be null. The panel then stays where it is, while the camera and the arrows are handed the
  // null as it is.
  engine::GameObject* target = Target(step);
  if (engine::GameObject* panel = textTutorialWrapper.get(); panel && target) {
    panel->transform().SetPosition(target->transform().position());
  }
  // A list shorter than the steps counts as false for the rest, so the camera moves for them.
  const bool keepCamera = step < dontMoveCamera.size() && dontMoveCamera[step];
  if (CameraScript* camera = cameraScript.get(); camera && !keepCamera) {
    camera->SetTemporaryTarget(target, kStepViewSeconds, kStepViewDelay);
  }
  if (MeshArrowsController* arrows = meshArrowsController.get()) arrows->SetDestination(target);
}

void TutorialManager::SwitchTriggersForStep(int step) {
  // Compared with "from this step on" instead of a single step, so a forced jump past 8 or 10
  // still switches these triggers. Steps 8 and 9 turn off the recycle window; from 10 on the ad
  // buttons are off as well.
  if (step >= kRecycleWindowOffFrom) {
    SwitchTrigger(kRecycleWindowTrigger, false);
    ShowFloorButton(kUpgradeWindowButton, true);
  }
  if (step >= kAdButtonsOffFrom) SwitchTrigger(kAdButtonsTrigger, false);
}

void TutorialManager::RunStepActions(int step) {
  // Steps 1, 2 and 8 have no case of their own; what step 8 changes is done in
  // SwitchTriggersForStep.
  switch (step) {
    case 0:
      GAEvents::Event("Tutorial_START", 1);
      break;
    case 3:
      ShowFloorButton(kFirstMachinePad, true);
      break;
    case 4:
      OpenFirstDoor();
      break;
    case 5:
      // The product must go to the vehicle, whose first order starts now.
      SwitchTrigger(kLoadingStackTrigger, false);
      StartFirstVehicleOrder();
      break;
    case 6:
      // The next product must go to the loading stack.
      SwitchTrigger(kFirstVehicleTrigger, false);
      SwitchTrigger(kLoadingStackTrigger, true);
      break;
    case 7:
      // Ends the detour of steps 5 and 6, which left one of the two triggers on at a time. The
      // loading stack's came back in step 6, so both are on from here.
      SwitchTrigger(kFirstVehicleTrigger, true);
      ShowFloorButton(kFirstMachineUpgradePad, true);
      break;
    case 9:
      if (engine::GameObject* circle = tutorialUpgradeCircle.get()) circle->SetActive(true);
      break;
    case 10:
      if (UpgradeManager* upgrades = ComponentsManager::UpgradeManager()) upgrades->CloseWindow();
      if (engine::GameObject* circle = tutorialUpgradeCircle.get()) circle->SetActive(false);
      if (engine::GameObject* panel = textTutorialWrapper.get()) panel->SetActive(true);
      // The key is saved by CollectMoney, so a repeat of step 10 after the bonus was taken does
      // not open the popup again.
      if (!Has(world().prefs(), SavedKeys::TutorialMoneyCollect)) ShowBonus(true);
      ShowFloorButton(kSortingModulePad, true);
      break;
    case 11:
      ShowFloorButton(kSecondMachinePad, true);
      break;
    case 12:
      ShowFloorButton(kGarbageWorkerButton, true);
      break;
    case 13:
      StartFirstVehicleOrder();
      if (engine::GameObject* panel = textTutorialWrapper.get()) panel->SetActive(false);
      if (CameraScript* camera = cameraScript.get()) {
        // Comes after the camera request that TakeStep may have made for this step's own target,
        // and asks for entry 5 instead.
        camera->SetTemporaryTarget(Target(kVehicleTarget), kLastViewSeconds, kLastViewDelay);
      }
      break;
    default:
      break;
  }
}

void TutorialManager::Finish() {
  // Set before anything is torn down, so NextStep ignores further reports.
  finished_ = true;
  Save(world().prefs(), SavedKeys::Tutorial, 1);
  // Shows the whole list, including the buttons that no step reveals.
  ShowEveryFloorButton(true);
  Remove(textTutorialWrapper);
  if (MeshArrowsController* arrows = meshArrowsController.get()) {
    world().scene().Destroy(arrows->gameObject());
  }
  // The lines below still use this component, so they count on the object staying alive until
  // after this call.
  world().scene().Destroy(gameObject());
  // Undoes what SwitchTriggersForStep turned off from steps 8 and 10 on.
  SwitchTrigger(kRecycleWindowTrigger, true);
  SwitchTrigger(kAdButtonsTrigger, true);
  if (ADSView* view = ComponentsManager::ADSView()) view->EnableAfterTutorial();
  GAEvents::Event("Tutorial_FINISH", 1);
}

void TutorialManager::RemoveForFinishedRun() {
  finished_ = true;
  Remove(playerArrowWrapper);
  Remove(textTutorialWrapper);
  world().scene().Destroy(gameObject());
  // Step 4 opens the door in a first game. No step is taken in this run, so it has to be done
  // here.
  OpenFirstDoor();
}

// The flag stops a second payment within the run, while the saved key tells step 10 that the bonus
// is gone.
void TutorialManager::CollectMoney() {
  if (_isMoneyTaken) return;
  if (Wallet* wallet = ComponentsManager::PlayerWallet()) wallet->AddMoney(kBonusMoney);
  Save(world().prefs(), SavedKeys::TutorialMoneyCollect, 1);
  ShowBonus(false);
  _isMoneyTaken = true;
}

void TutorialManager::CloseUIWrapper() { ShowBonus(false); }

void TutorialManager::ShowFloorButton(std::size_t index, bool shown) {
  // An index past the end is ignored, as is an empty entry, so callers need not check the scene's
  // list.
  if (index >= buildButtonsOnFloor.size()) return;
  // A pad already bought may have been destroyed: its entry is empty then.
  if (engine::GameObject* button = buildButtonsOnFloor[index].get()) button->SetActive(shown);
}

void TutorialManager::ShowEveryFloorButton(bool shown) {
  for (std::size_t i = 0; i < buildButtonsOnFloor.size(); ++i) ShowFloorButton(i, shown);
}

void TutorialManager::SwitchTrigger(std::size_t index, bool on) {
  if (index >= sphereColliders.size()) return;
  if (engine::SphereCollider* trigger = sphereColliders[index].get()) trigger->SetEnabled(on);
}

void TutorialManager::OpenFirstDoor() {
  // Entry 0 is the closed door and is destroyed; entry 1 is the open one and is shown. Once entry
  // 0 is gone, a repeat changes nothing more.
  if (!doorFirstArea.empty()) Remove(doorFirstArea[0]);
  if (doorFirstArea.size() > 1 && doorFirstArea[1]) doorFirstArea[1]->SetActive(true);
}

void TutorialManager::ShowBonus(bool shown) { ShowWindowAnimator(bonusAnimator.get(), shown); }

void TutorialManager::StartFirstVehicleOrder() {
  const VehicleManager* vehicles = ComponentsManager::VehicleManager();
  // Steps 5 and 13 both call this; without a manager or a vehicle the step goes on and no order
  // starts.
  if (!vehicles || vehicles->vehicles.empty()) return;
  if (VehicleTask* first = vehicles->vehicles.front().get()) first->TaskStart();
}

engine::GameObject* TutorialManager::Target(std::size_t index) const {
  // Gives null both for an index past the end and for an empty entry.
  return index < targetTransform.size() ? targetTransform[index].get() : nullptr;
}

void TutorialManager::Remove(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* found = object.get()) world().scene().Destroy(*found);
}

}  // namespace game
