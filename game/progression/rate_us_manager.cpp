/*
 * Runs two timed routines: Start's wait raises IsReady, and ShowPopup's shorter wait opens the
 * popup.
 */
#include "game/progression/rate_us_manager.h"

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/saved_keys.h"
#include "game/progression/rate_us_ui.h"

namespace game {

void RateUsManager::Register(engine::TypeRegistry& registry) {
  registry.Add<RateUsManager>("RateUsManager")
      .Field("_rateUsUI", &RateUsManager::_rateUsUI)
      .Method("ShowPopup", &RateUsManager::ShowPopup);
}

void RateUsManager::Start() {
  // With a rating already saved the wait is not started, so this class leaves IsReady false.
  if (!Has(world().prefs(), SavedKeys::RateUsShown)) StartRoutine(ShowRateUs());
}

void RateUsManager::ShowPopup() {
  // Cleared before the delay, so a pickup during the wait does not schedule a second popup.
  IsReady = false;
  StartRoutine(ShowRateUsPopup());
}

engine::Routine RateUsManager::ShowRateUs() {
  co_await engine::Wait(kReadySeconds);
  IsReady = true;
}

engine::Routine RateUsManager::ShowRateUsPopup() {
  co_await engine::Wait(kPopupDelaySeconds);
  if (RateUsUI* popup = _rateUsUI.get()) popup->TogglePopUp(true);
}

}  // namespace game
