#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class RateUsUI;

/// When to ask for a rating: ready ten minutes into a run until a rating has been submitted; the
/// coin pickup that finds it ready opens the popup shortly after.
class RateUsManager : public engine::Component {
 public:
  /// Seconds of play before the prompt is ready.
  static constexpr float kReadySeconds = 600.0f;
  /// Seconds between the coin pickup and the popup.
  static constexpr float kPopupDelaySeconds = 3.0f;

  static void Register(engine::TypeRegistry& registry);

  void Start() override;

  /// Schedules the rating popup and clears `IsReady`. The coin pickup calls it when it finds the
  /// prompt ready.
  void ShowPopup();

  engine::Ref<RateUsUI> _rateUsUI;
  /// The prompt may be shown at the next coin pickup.
  bool IsReady = false;

 private:
  engine::Routine ShowRateUs();
  engine::Routine ShowRateUsPopup();
};

}  // namespace game
