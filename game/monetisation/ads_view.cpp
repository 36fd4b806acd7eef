/*
 * Opens and closes the advertisement popups, works out the free money they offer, and places
 * free-money pickups at intervals. ShowWindow draws one amount and hands the same value to the
 * label and to ADSManager, which pays it once the advertisement is watched. Pickups come from a
 * routine started either by OnEnable, when the tutorial key is already saved, or by
 * EnableAfterTutorial. Both paths depend on `_isAdsActive`, which is set while that key is absent.
 */
#include "game/monetisation/ads_view.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/format_moneys.h"
#include "game/core/products_database.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/ui_button_ads.h"
#include "game/production/machines_manager.h"

namespace game {

void ADSView::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSView>("ADSView")
      .Field("adsPopupsWrapper", &ADSView::adsPopupsWrapper)
      .MinEntries(UIButton_Ads::kFreeMoneyPopup + 1)  // the free-money pickup opens its popup
      .Field("rewardFreeMoneyDisplayText", &ADSView::rewardFreeMoneyDisplayText)
      .Field("freeMoneyPoint", &ADSView::freeMoneyPoint)
      .Field("freeMoneyPrefab", &ADSView::freeMoneyPrefab)
      .Field("_isAdsActive", &ADSView::_isAdsActive)
      .Method("ShowWindow", &ADSView::ShowWindow)
      .Method("CloseWindow", &ADSView::CloseWindow)
      .Method("EnableAfterTutorial", &ADSView::EnableAfterTutorial);
}

void ADSView::OnEnable() {
  if (!Has(world().prefs(), SavedKeys::Tutorial)) {
    _isAdsActive = true;
  } else if (!_isAdsActive) {
    StartRoutine(SpawnFreeMoney());
  }
}

void ADSView::ShowWindow(int id) {
  // Drawn once and reused below: a second call would draw another random number, and the player
  // could be shown one sum and paid another.
  const float amount = FreeMoneyAmount();
  _rewardFreeMoney = amount;
  world().log().Info("free money offered: " + std::to_string(amount));
  if (ADSManager* ads = ComponentsManager::ADSManager()) ads->SetRewardFreeMoney(amount);
  if (rewardFreeMoneyDisplayText) {
    rewardFreeMoneyDisplayText->SetText(FormatMoneys::FormatMoney(amount));
  }
  _isOpen = true;
  // The sign is tested first, since a negative id cast to size_t would turn into a huge index.
  if (id >= 0 && static_cast<std::size_t>(id) < adsPopupsWrapper.size()) {
    ShowWindowAnimator(adsPopupsWrapper[static_cast<std::size_t>(id)].get(), true);
  } else {
    world().log().Warning("ADSView: no ad popup " + std::to_string(id) + "; nothing opens");
  }
}

void ADSView::CloseWindow() {
  _isOpen = false;
  for (const engine::Ref<engine::Animator>& popup : adsPopupsWrapper) {
    ShowWindowAnimator(popup.get(), false);
  }
}

void ADSView::EnableAfterTutorial() {
  _isAdsActive = false;
  StartRoutine(SpawnFreeMoney());
}

// A random number of prices of the product the machines' level names: the newest machine's.
float ADSView::FreeMoneyAmount() {
  const MachinesManager* machines = ComponentsManager::MachinesManager();
  const ProductsDatabase* products = ComponentsManager::ProductsDatabase();
  // Without a machines manager the level counts as 0; without a products database the price, and
  // so the whole amount, is 0.
  const int level = machines ? machines->GetLevel() : 0;
  // Product ids are looked up in steps of 100 per level: level 3 asks for the price of product
  // 300.
  const int price = products ? products->GetProductPrice(100 * level) : 0;
  const int prices = world().random().Range(kFreeMoneyMinPrices, kFreeMoneyMaxPrices);
  // Multiplied as long long, so a high price cannot overflow int. At a price of 8, a draw of 12
  // gives 96, and the highest draw, 24, gives 192.
  return static_cast<float>(static_cast<long long>(prices) * price);
}

engine::Routine ADSView::SpawnFreeMoney() {
  while (true) {
    // The wait comes first, so no pickup appears as soon as the routine starts. One pickup's 30
    // seconds are over well before the next arrives 180 seconds later.
    co_await engine::Wait(kFreeMoneySeconds);
    SpawnMoney();
  }
}

void ADSView::SpawnMoney() {
  const engine::GameObject* prefab = freeMoneyPrefab.get();
  if (!prefab) return;
  engine::Random& random = world().random();
  // x and z are drawn separately, so pickups fall within a square of 3 by 3 units around the
  // point, not a circle.
  const float x = random.Range(-kFreeMoneySpread, kFreeMoneySpread);
  const float z = random.Range(-kFreeMoneySpread, kFreeMoneySpread);
  // Without a configured point, the square is centred on the world origin.
  const glm::vec3 at = freeMoneyPoint ? freeMoneyPoint->transform().position() : glm::vec3(0.0f);
  engine::GameObject& pickup =
      world().scene().Instantiate(*prefab, at + glm::vec3(x, 0.0f, z), glm::identity<glm::quat>());
  // Schedules the removal right away, so an uncollected pickup goes without further bookkeeping
  // here.
  world().scene().Destroy(pickup, kFreeMoneyLifeSeconds);
}

}  // namespace game
