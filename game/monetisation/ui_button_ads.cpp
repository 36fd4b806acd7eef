/*
 * Opens an advertisement popup for a player who stands on the button. Entering restarts the timer
 * and sets `_isPlayer`, from which Update learns through StandToOpenDue when to open; leaving
 * clears the flag.
 */
#include "game/monetisation/ui_button_ads.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/tags.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/ads_view.h"
#include "game/progression/stand_to_open.h"

namespace game {

void UIButton_Ads::Register(engine::TypeRegistry& registry) {
  registry.Add<UIButton_Ads>("UIButton_Ads")
      .Field("id", &UIButton_Ads::id)
      .Field("IsDisable", &UIButton_Ads::IsDisable);
}

void UIButton_Ads::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  _timerToOpen = 0.0f;
  // The free-money button skips this branch and leaves `_isPlayer` unset, so Update does not open
  // its popup a second time.
  if (id != kFreeMoneyPopup) {
    _isPlayer = true;
    return;
  }
  Open();
  if (ADSManager* ads = ComponentsManager::ADSManager()) {
    ads->CoinTempWrapper = engine::Ref<engine::GameObject>(&gameObject());
  }
}

void UIButton_Ads::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag(kPlayerTag)) _isPlayer = false;
}

void UIButton_Ads::Update() {
  if (IsDisable) return;
  if (StandToOpenDue(_isPlayer, _timerToOpen, world().time().deltaTime())) Open();
}

void UIButton_Ads::Open() {
  // Without an ADSView the request is dropped silently.
  if (ADSView* view = ComponentsManager::ADSView()) view->ShowWindow(id);
}

}  // namespace game
