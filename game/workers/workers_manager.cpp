/*
 * Keeps the hired state of the workers, with the list index serving as hire id, button id and part
 * of the saved key. Start restores earlier hires from the preference store, and BuyWorker records
 * a new one there; both finish in ActivateWorker. Only BuyWorker reports to analytics and moves
 * the tutorial on, so restoring a worker repeats neither. Reordering the list would attach saved
 * hires to other workers.
 */
#include "game/workers/workers_manager.h"

#include <cstddef>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/analytic.h"
#include "game/progression/tutorial_manager.h"
#include "game/workers/ui_button_hire_worker.h"

namespace game {

void WorkersManager::Register(engine::TypeRegistry& registry) {
  registry.Add<WorkersManager>("WorkersManager")
      .Field("workerItems", &WorkersManager::workerItems)
      .Method("BuyWorker", &WorkersManager::BuyWorker);
}

void WorkersManager::Start() {
  engine::PreferenceStore& store = world().prefs();
  for (std::size_t i = 0; i < workerItems.size(); ++i) {
    WorkerItem& worker = workerItems[i];
    const int id = static_cast<int>(i);
    engine::GameObject* button = worker.UIObject.get();
    if (UIButton_HireWorker* hire =
            button ? button->GetComponent<UIButton_HireWorker>() : nullptr) {
      // Comes before the saved check because ActivateWorker destroys the button.
      hire->Init(id, worker.Price);
    }
    // The key's presence decides, not its value: BuyWorker stores 1, but a stored 0 would bring
    // the worker back as well.
    if (store.HasKey(SavedKeys::WorkerIsActive.Of(id))) ActivateWorker(worker);
  }
  _tutorialManager = world().scene().FindObjectOfType<TutorialManager>();
}

void WorkersManager::BuyWorker(int id) {
  // Checked before anything is saved, so a bad id leaves no key behind. With three workers, 0 to 2
  // pass, while -1 and 3 are logged.
  if (id < 0 || static_cast<std::size_t>(id) >= workerItems.size()) {
    world().log().Warning("WorkersManager: no worker " + std::to_string(id) + " (there are " +
                          std::to_string(workerItems.size()) + "); nothing is hired");
    return;
  }
  world().prefs().SetInt(SavedKeys::WorkerIsActive.Of(id), 1);
  if (Analytic* analytic = ComponentsManager::Analytic()) {
    analytic->UnlockEvent("Worker_id" + std::to_string(id), ChangeCondition::buy);
  }
  ActivateWorker(workerItems[static_cast<std::size_t>(id)]);
  if (TutorialManager* tutorial = _tutorialManager.get()) tutorial->NextStep(kHireTutorialStep, 0);
}

void WorkersManager::ActivateWorker(WorkerItem& worker) {
  // Button and worker are handled separately, so an entry lacking one still gets the other done.
  if (engine::GameObject* button = worker.UIObject.get()) world().scene().Destroy(*button);
  if (engine::GameObject* npc = worker.NPCObject.get()) npc->SetActive(true);
}

}  // namespace game
