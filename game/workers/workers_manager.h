#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/workers/worker_item.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class TutorialManager;

/// The workers on offer. At start it prices every hire button and brings back the workers hired
/// before; hiring one saves it, reports it, and switches it on for good.
class WorkersManager : public engine::Component {
 public:
  /// During the tutorial, the step that hiring the first worker completes.
  static constexpr int kHireTutorialStep = 13;

  static void Register(engine::TypeRegistry& registry);

  void Start() override;

  /// Hires worker `id` (an index into `workerItems`). An id out of range is logged and ignored.
  void BuyWorker(int id);

  std::vector<WorkerItem> workerItems;
  /// The tutorial, while a first game runs it; none once it is over.
  engine::Ref<TutorialManager> _tutorialManager;

 private:
  /// Destroys the worker's button and switches the worker on; its behaviour starts there.
  void ActivateWorker(WorkerItem& worker);
};

}  // namespace game
