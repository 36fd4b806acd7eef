/*
 * Plays the tutorial from its first start to its removal and checks all that it drives on the way:
 * texts, camera, guide arrows, floor buttons, trigger volumes, the bonus, analytics events and the
 * save. A yard is built on given save data, and the tutorial decides at its start whether to begin
 * anew or to step aside as finished. Tests then report steps through NextStep, which moves on only
 * for the step directly after the current one. Whatever the tutorial destroys is gone only after a
 * frame has run.
 */
#include "game/progression/tutorial_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_backend.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/core/wallet.h"
#include "game/game_types.h"
#include "game/monetisation/ads_view.h"
#include "game/player/camera_script.h"
#include "game/progression/mesh_arrows_controller.h"
#include "tests/support/window_controller.h"

namespace game {
namespace {

// The pads carry the indices 0 to 17, and the tables of the tests name them by these.
constexpr std::size_t kPads = 18;
constexpr std::size_t kTriggers = 4;
// A floor button left out of the scene: the tutorial must skip it.
constexpr std::size_t kEmptyPad = 3;
// The step whose camera stays on the player.
constexpr int kStillCameraStep = 9;

/// A tutorial on `saved` (a store's data, as the start finds it) with everything it drives: the
/// step text, the text panel, fourteen targets along x, eighteen floor buttons (one left empty),
/// four trigger volumes, the first area's door, the bonus popup, the camera, the wallet and the
/// ad view whose gate holds the vehicles.
struct TutorialYard {
  explicit TutorialYard(engine::PreferenceMap saved = {}) : world(Options(std::move(saved))) {
    RegisterGameTypes(engine::TypeRegistry::Global());
    world.scene().Load([this](engine::Scene& scene) {
      // Created before the tutorial, so creation order alone would let the wallet load the old
      // money. The first-start test relies on this to show that the wipe comes first.
      wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
      adsView = &scene.CreateObject("AdsView").AddComponent<ADSView>();
      camera = &scene.CreateObject("Camera").AddComponent<CameraScript>();
      BuildTutorial(scene);
    });
  }

  // Static, because it runs in the initializer of `world`, before the other members exist.
  static engine::WorldOptions Options(engine::PreferenceMap saved) {
    engine::WorldOptions options;
    // Swallows the log, which no test here reads.
    options.logSink = [](engine::Log::Level, std::string_view) {};
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
    return options;
  }

  void BuildTutorial(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("Tutorial");
    tutorial = &object.AddComponent<TutorialManager>();
    for (int i = 0; i < TutorialManager::kStepCount; ++i) {
      tutorial->tutorialText.push_back("text " + std::to_string(i));
      engine::GameObject& target = scene.CreateObject("Target" + std::to_string(i));
      // Each target has its own x, so the place of the text panel tells which step it was moved
      // for.
      target.transform().SetPosition({static_cast<float>(i), 0.0f, 2.0f});
      tutorial->targetTransform.emplace_back(&target);
    }
    // Ten flags for fourteen steps: the steps after the still one have no entry, and the tutorial
    // has to manage without.
    tutorial->dontMoveCamera.assign(kStillCameraStep + 1, false);
    tutorial->dontMoveCamera[kStillCameraStep] = true;
    for (std::size_t i = 0; i < kPads; ++i) {
      // The empty pad keeps its slot as null in both lists, so the indices after it stay aligned.
      pads.push_back(i == kEmptyPad ? nullptr : &scene.CreateObject("Pad" + std::to_string(i)));
      tutorial->buildButtonsOnFloor.emplace_back(pads.back());
    }
    for (std::size_t i = 0; i < kTriggers; ++i) {
      triggers.push_back(
          &scene.CreateObject("Trigger" + std::to_string(i)).AddComponent<engine::SphereCollider>());
      tutorial->sphereColliders.emplace_back(triggers.back());
    }
    closedDoor = &scene.CreateObject("ClosedDoor");
    openDoor = &scene.CreateObject("OpenDoor");
    openDoor->SetActive(false);
    // The order matters: the closed door comes first and the open one second.
    tutorial->doorFirstArea = {closedDoor, openDoor};
    panel = &scene.CreateObject("Panel");
    tutorial->textTutorialWrapper = panel;
    guides = &scene.CreateObject("Guides");
    tutorial->playerArrowWrapper = guides;
    circle = &scene.CreateObject("Circle");
    circle->SetActive(false);
    tutorial->tutorialUpgradeCircle = circle;
    text = &object.AddComponent<engine::TextLabel>();
    tutorial->tutorialDisplayText = text;
    bonus = &scene.CreateObject("Bonus").AddComponent<engine::Animator>();
    bonus->SetController(binwright::testing::WindowController());
    tutorial->bonusAnimator = bonus;
    tutorial->cameraScript = camera;
    arrows = &scene.CreateObject("Arrows").AddComponent<MeshArrowsController>();
    tutorial->meshArrowsController = arrows;
  }

  /// Reports every step from the current one's next up to `last`, as the gameplay would.
  void PlayTo(int last) {
    // Steps are reported one by one because a report further ahead would not be taken. With `last`
    // at or below the current step the loop does nothing.
    for (int step = tutorial->GetStepID() + 1; step <= last; ++step) tutorial->NextStep(step, 0);
  }

  /// The names of the design events sent since the last call.
  std::vector<std::string> NewEvents() {
    std::vector<std::string> names;
    const std::vector<engine::AnalyticsEvent> events = world.analytics().recent();
    // Starts at the count already seen, which works as long as the recent list keeps all events of
    // a test in order.
    for (std::size_t i = seenEvents; i < events.size(); ++i) names.push_back(events[i].name);
    seenEvents = events.size();
    return names;
  }

  /// The floor buttons shown, by index.
  std::set<std::size_t> ShownPads() const {
    std::set<std::size_t> shown;
    for (std::size_t i = 0; i < pads.size(); ++i) {
      // The empty pad is null and must be passed over before its state is read.
      if (pads[i] && pads[i]->activeSelf()) shown.insert(i);
    }
    return shown;
  }

  std::vector<bool> TriggersOn() const {
    std::vector<bool> on;
    for (const engine::SphereCollider* trigger : triggers) on.push_back(trigger->enabled());
    return on;
  }

  engine::World world;
  Wallet* wallet = nullptr;
  ADSView* adsView = nullptr;
  CameraScript* camera = nullptr;
  MeshArrowsController* arrows = nullptr;
  TutorialManager* tutorial = nullptr;
  std::vector<engine::GameObject*> pads;
  std::vector<engine::SphereCollider*> triggers;
  engine::GameObject* closedDoor = nullptr;
  engine::GameObject* openDoor = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* guides = nullptr;
  engine::GameObject* circle = nullptr;
  engine::TextLabel* text = nullptr;
  engine::Animator* bonus = nullptr;
  std::size_t seenEvents = 0;
};

TEST(TutorialManager, AFirstStartWipesTheSaveHidesTheFloorButtonsAndShowsStepZero) {
  // A machine and 500 in money from an unfinished run: both must be gone, and the wallet must show
  // the starting 20.
  TutorialYard yard({{std::string(SavedKeys::Machines.Of(2)), 1},
                     {std::string(SavedKeys::PlayerMoney.name), 500.0f}});
  EXPECT_EQ(yard.tutorial->GetStepID(), 0);
  EXPECT_FALSE(yard.world.prefs().HasKey(SavedKeys::Machines.Of(2)));
  EXPECT_EQ(yard.wallet->GetMoney(), 20.0f) << "the wallet loaded a new game, after the wipe";
  EXPECT_EQ(yard.world.prefs().GetInt(SavedKeys::TutorialStepID.name), 0);
  EXPECT_TRUE(yard.ShownPads().empty());
  EXPECT_EQ(yard.text->text, "text 0");
  EXPECT_EQ(yard.panel->transform().position(), yard.tutorial->targetTransform[0]->transform().position());
  EXPECT_EQ(yard.camera->_temporaryTarget.get(), yard.tutorial->targetTransform[0].get());
  EXPECT_EQ(yard.arrows->_destination.get(), yard.tutorial->targetTransform[0].get());
  EXPECT_TRUE(yard.adsView->_isAdsActive) << "vehicles wait for the tutorial's orders";
  // The order is part of the check: the start is reported before its first step.
  EXPECT_EQ(yard.NewEvents(), (std::vector<std::string>{"Tutorial_START", "Tutorial_STEP_0"}));
}

TEST(TutorialManager, AReportAheadRepeatsTheCurrentStepAndOneBehindDoesNothing) {
  TutorialYard yard;
  // Clears the events of the start, so that the repeated ones below can be told apart.
  yard.NewEvents();
  // Step 1 is due, so 2 is ahead. The tutorial stays at 0 and shows it again, which sends both of
  // its events a second time.
  yard.tutorial->NextStep(2, 0);
  EXPECT_EQ(yard.tutorial->GetStepID(), 0);
  EXPECT_EQ(yard.NewEvents(), (std::vector<std::string>{"Tutorial_START", "Tutorial_STEP_0"}));

  yard.PlayTo(5);
  yard.NewEvents();
  yard.tutorial->NextStep(2, 0);
  // The current step counts as behind too, so a repeated report of 5 has no effect.
  yard.tutorial->NextStep(5, 0);
  EXPECT_EQ(yard.tutorial->GetStepID(), 5);
  EXPECT_TRUE(yard.NewEvents().empty());
  EXPECT_EQ(yard.text->text, "text 5");
}

TEST(TutorialManager, EachStepRevealsItsPadsAndSwitchesItsTriggers) {
  struct Row {
    int step;
    std::set<std::size_t> pads;
    std::vector<bool> triggers;  // first vehicle, loading stack, recycle window, ad buttons
  };
  // The pads add up from step to step, while the triggers may come back: step 5 switches the
  // loading stack off, and step 6 switches it on again and the first vehicle off. The recycle
  // window is off from step 8 and the ad buttons from step 10.
  const Row rows[] = {
      {1, {}, {true, true, true, true}},
      {3, {17}, {true, true, true, true}},
      {5, {17}, {true, false, true, true}},
      {6, {17}, {false, true, true, true}},
      {7, {16, 17}, {true, true, true, true}},
      {8, {15, 16, 17}, {true, true, false, true}},
      {10, {6, 15, 16, 17}, {true, true, false, false}},
      {11, {0, 6, 15, 16, 17}, {true, true, false, false}},
      {12, {0, 5, 6, 15, 16, 17}, {true, true, false, false}},
  };
  TutorialYard yard;
  for (const Row& row : rows) {
    // Rows skip some steps, but PlayTo reports those as well, so the row for step 3 has also
    // passed step 2.
    yard.PlayTo(row.step);
    SCOPED_TRACE("step " + std::to_string(row.step));
    EXPECT_EQ(yard.tutorial->GetStepID(), row.step);
    EXPECT_EQ(yard.ShownPads(), row.pads);
    EXPECT_EQ(yard.TriggersOn(), row.triggers);
    EXPECT_EQ(yard.openDoor->activeSelf(), row.step >= 4) << "the first area's door opens at step 4";
  }
}

TEST(TutorialManager, TheCameraStaysWhereTheSceneSaysAndTheLastStepLooksAtTheVehicle) {
  TutorialYard yard;
  yard.PlayTo(kStillCameraStep - 1);
  // The target left by step 8, which step 9 must not replace because its flag holds the camera.
  engine::GameObject* before = yard.camera->_temporaryTarget.get();
  yard.PlayTo(kStillCameraStep);
  EXPECT_EQ(yard.camera->_temporaryTarget.get(), before);
  EXPECT_TRUE(yard.circle->activeSelf()) << "the upgrade button is highlighted";

  yard.PlayTo(13);
  // Step 13 looks back at target 5 and not at its own target.
  EXPECT_EQ(yard.camera->_temporaryTarget.get(), yard.tutorial->targetTransform[5].get());
  EXPECT_FLOAT_EQ(yard.camera->_temporaryTimer, 3.0f);
  EXPECT_FALSE(yard.panel->activeSelf()) << "the text panel is put away";
  EXPECT_FALSE(yard.circle->activeSelf());
}

TEST(TutorialManager, TheBonusOpensAtStepTenAndPaysOnce) {
  TutorialYard yard;
  yard.PlayTo(9);
  EXPECT_FALSE(yard.bonus->GetBool("show"));
  yard.PlayTo(10);
  EXPECT_TRUE(yard.bonus->GetBool("show"));
  const float before = yard.wallet->GetMoney();
  yard.tutorial->CollectMoney();
  // The first call sets a saved flag, so the second pays nothing and the balance grows by one
  // bonus only.
  yard.tutorial->CollectMoney();
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), before + TutorialManager::kBonusMoney);
  EXPECT_TRUE(Has(yard.world.prefs(), SavedKeys::TutorialMoneyCollect));
  EXPECT_FALSE(yard.bonus->GetBool("show"));
}

TEST(TutorialManager, TheFinishShowsEveryPadFreesTheTriggersAndRemovesTheTutorial) {
  TutorialYard yard;
  yard.PlayTo(13);
  yard.NewEvents();
  // 14 lies one past the last step, 13, and is what ends the tutorial.
  yard.tutorial->NextStep(14, 0);
  yard.tutorial->NextStep(14, 0);  // a second pickup in the same frame finishes nothing more
  std::set<std::size_t> every;
  for (std::size_t i = 0; i < kPads; ++i) {
    if (i != kEmptyPad) every.insert(i);
  }
  EXPECT_EQ(yard.ShownPads(), every);
  EXPECT_EQ(yard.TriggersOn(), (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(yard.adsView->_isAdsActive) << "vehicles order on their own again";
  EXPECT_EQ(yard.NewEvents(), (std::vector<std::string>{"Tutorial_FINISH", "Tutorial_STEP_13"}));
  EXPECT_TRUE(Has(yard.world.prefs(), SavedKeys::Tutorial));
  // The finish leaves the step number at 13, the last one that was shown.
  EXPECT_EQ(yard.world.prefs().GetInt(SavedKeys::TutorialStepID.name), 13);

  // These references turn empty when their object is destroyed, whereas the yard's raw pointers
  // would dangle after the frame.
  const engine::Ref<TutorialManager> tutorial(yard.tutorial);
  const engine::Ref<engine::GameObject> panel(yard.panel);
  const engine::Ref<MeshArrowsController> arrows(yard.arrows);
  yard.world.Frame(yard.world.time().fixedDeltaTime());
  EXPECT_FALSE(tutorial) << "the tutorial removes itself, its text panel and its arrows";
  EXPECT_FALSE(panel);
  EXPECT_FALSE(arrows);
}

TEST(TutorialManager, ARestartBeforeTheFinishBeginsAgainOnAnEmptySave) {
  // A step of 7 without the finished flag. The stored step is not resumed: the tutorial starts at
  // 0, and the machine and the bonus flag are wiped with it.
  const engine::PreferenceMap midway = {{std::string(SavedKeys::TutorialStepID.name), 7},
                                        {std::string(SavedKeys::Machines.Of(0)), 1},
                                        {std::string(SavedKeys::TutorialMoneyCollect.name), 1}};
  TutorialYard yard(midway);
  EXPECT_EQ(yard.tutorial->GetStepID(), 0);
  EXPECT_FALSE(yard.world.prefs().HasKey(SavedKeys::Machines.Of(0)));
  EXPECT_FALSE(Has(yard.world.prefs(), SavedKeys::TutorialMoneyCollect));
}

TEST(TutorialManager, ARestartAfterTheFinishKeepsTheSaveAndOpensTheFirstDoor) {
  const engine::PreferenceMap finished = {{std::string(SavedKeys::Tutorial.name), 1},
                                          {std::string(SavedKeys::Machines.Of(0)), 1}};
  TutorialYard yard(finished);
  // Comes before any frame, while the finished tutorial still exists and could wrongly take the
  // report.
  yard.tutorial->NextStep(1, 0);
  EXPECT_EQ(yard.tutorial->GetStepID(), -1) << "nothing is taken any more";
  // The whole save is compared, so neither the start nor the report may add, change or remove a
  // key.
  EXPECT_EQ(yard.world.prefs().entries(), finished);
  EXPECT_TRUE(yard.openDoor->activeSelf());
  EXPECT_FALSE(yard.adsView->_isAdsActive);

  // Taken while the objects still exist. The frame below then removes the closed door, the guides
  // and the tutorial itself.
  const engine::Ref<engine::GameObject> closedDoor(yard.closedDoor);
  const engine::Ref<engine::GameObject> guides(yard.guides);
  const engine::Ref<TutorialManager> tutorial(yard.tutorial);
  yard.world.Frame(yard.world.time().fixedDeltaTime());
  EXPECT_FALSE(closedDoor);
  EXPECT_FALSE(guides);
  EXPECT_FALSE(tutorial);
  // 18 slots less the empty one leaves 17 pads, all still shown because nothing hid them in this
  // start.
  EXPECT_EQ(yard.ShownPads().size(), kPads - 1) << "the pads are left to their own managers";
}

}  // namespace
}  // namespace game
