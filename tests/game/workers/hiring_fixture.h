/*
 * Builds the scene that hiring tests share and gives them direct pointers into it. The constructor
 * puts the saved preferences and the money into the store, loads the tutorial if asked, and then
 * creates the wallet, window, workers, buttons and player in one scene load. A test acts through
 * those pointers, lets time pass with StepFor and reads the outcome through Hired and WindowShown.
 * The objects live in the yard's own world, so the pointers must not outlive the yard.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_backend.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/monetisation/analytic.h"
#include "game/progression/tutorial_manager.h"
#include "tests/support/tutorial_at.h"
#include "game/workers/hire_worker.h"
#include "game/workers/ui_button_hire_worker.h"
#include "game/workers/workers_manager.h"
#include "tests/game/player/player_fixture.h"
#include "tests/support/window_controller.h"

namespace game {

/// Three workers on offer for 30, 150 and 300, each with its hire button (ten units apart, the
/// player on none); the hire window with its
/// animator and price label, a wallet holding `money`, analytics, and the tutorial when asked.
/// The store opens holding `saved`.
struct HiringYard {
  // The position in this array is the hire id: the loop below pushes button i and worker item i
  // together, so buttons[i], workerItems[i] and Hired(i) speak of the same worker.
  static constexpr int kPrices[] = {30, 150, 300};

  explicit HiringYard(float money = 0.0f, bool withTutorial = false,
                      engine::PreferenceMap saved = engine::PreferenceMap{})
      : world(Options(std::move(saved))) {
    // Written after `saved` has filled the store, so `money` replaces a player money entry that
    // `saved` may hold, and before the scene load that adds the Wallet.
    world.prefs().SetFloat(SavedKeys::PlayerMoney.name, money);
    if (withTutorial) tutorial = &binwright::testing::LoadTutorialAt(world, 0);
    world.scene().Load([&](engine::Scene& scene) {
      wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
      analytic = &scene.CreateObject("Analytic").AddComponent<Analytic>();
      BuildWindow(scene);
      engine::GameObject& workers = scene.CreateObject("Workers");
      manager = &workers.AddComponent<WorkersManager>();
      for (std::size_t i = 0; i < std::size(kPrices); ++i) {
        engine::GameObject& npc = scene.CreateObject("Worker" + std::to_string(i));
        // Hired reads this flag, so a worker left active here would count as hired from the start.
        npc.SetActive(false);
        engine::GameObject& button = scene.CreateObject("Hire" + std::to_string(i));
        button.transform().SetPosition({10.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
        button.AddComponent<engine::SphereCollider>().SetTrigger(true);
        auto& hire = button.AddComponent<UIButton_HireWorker>();
        engine::GameObject& label = scene.CreateObject("Price", &button.transform());
        hire.priceDisplayText = &label.AddComponent<engine::TextLabel>();
        buttons.push_back(&hire);
        manager->workerItems.push_back({&npc, &button, kPrices[i]});
      }
      player = &scene.CreateObject("Player");
      player->SetTag(kPlayerTag);
      player->transform().SetPosition({-20.0f, 0.0f, 0.0f});  // on no button
      playerCollider = &player->AddComponent<engine::SphereCollider>();
    });
  }

  // Static because it runs in the initialiser of `world`, before any member exists.
  static engine::WorldOptions Options(engine::PreferenceMap saved) {
    engine::WorldOptions options = PlayerWorld::Options();
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
    return options;
  }

  void BuildWindow(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("HireWindow");
    windowAnimator = &object.AddComponent<engine::Animator>();
    windowAnimator->SetController(binwright::testing::WindowController());
    window = &object.AddComponent<HireWorker>();
    window->windowWrapper = windowAnimator;
    window->priceDisplayText =
        &scene.CreateObject("Price", &object.transform()).AddComponent<engine::TextLabel>();
  }

  void StepFor(float seconds) {
    const float step = world.time().fixedDeltaTime();
    // Half a step of slack keeps rounding in the summed t from adding a frame: with a step of
    // 0.02, 0.1 seconds gives a bound of 0.09 and five frames, t going from 0 to 0.08. Zero
    // seconds runs none.
    for (float t = 0.0f; t < seconds - step * 0.5f; t += step) world.Frame(step);
  }
  bool Hired(int id) const {
    // The id is not range-checked: it must be 0 to 2.
    return manager->workerItems[static_cast<std::size_t>(id)].NPCObject->activeSelf();
  }
  bool WindowShown() const { return windowAnimator->GetBool(HireWorker::kShow); }

  engine::World world;
  Wallet* wallet = nullptr;
  Analytic* analytic = nullptr;
  TutorialManager* tutorial = nullptr;
  HireWorker* window = nullptr;
  engine::Animator* windowAnimator = nullptr;
  WorkersManager* manager = nullptr;
  std::vector<UIButton_HireWorker*> buttons;
  engine::GameObject* player = nullptr;
  engine::SphereCollider* playerCollider = nullptr;
};

}  // namespace game
