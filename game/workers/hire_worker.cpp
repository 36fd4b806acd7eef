/*
 * Holds one hire offer at a time and settles it by payment or by advertisement. ShowWindow stores
 * the id and price that the later calls read, so it has to run before Buy or AdsBuy. Buy takes the
 * money and then goes on through AdsBuy, so both routes share the same hire and close.
 */
#include "game/workers/hire_worker.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/format_moneys.h"
#include "game/core/wallet.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/workers/workers_manager.h"

namespace game {

void HireWorker::Register(engine::TypeRegistry& registry) {
  registry.Add<HireWorker>("HireWorker")
      .Field("windowWrapper", &HireWorker::windowWrapper)
      .Field("priceDisplayText", &HireWorker::priceDisplayText)
      .Method("ShowWindow", &HireWorker::ShowWindow)
      .Method("CloseWindow", &HireWorker::CloseWindow)
      .Method("Buy", &HireWorker::Buy)
      .Method("AdsBuy", &HireWorker::AdsBuy);
}

void HireWorker::ShowWindow(int id, int price) {
  _id = id;
  _price = price;
  if (engine::TextLabel* label = priceDisplayText.get()) {
    label->SetText(FormatMoneys::FormatMoney(price));
  }
  PondrelIntegration::RaiseAdOfferEvent(AdRewardType::hire_worker);
  SetOpen(true);
}

void HireWorker::CloseWindow() { SetOpen(false); }

void HireWorker::Buy() {
  // With a price of 100, a wallet holding 100 returns here with the window still open, while 101
  // goes on to pay.
  Wallet* wallet = ComponentsManager::PlayerWallet();
  // Money equal to the price is not enough.
  if (!wallet || !(wallet->GetMoney() > static_cast<float>(_price))) return;
  wallet->UseMoney(static_cast<float>(_price));
  AdsBuy();
}

void HireWorker::AdsBuy() {
  if (WorkersManager* workers = ComponentsManager::WorkersManager()) {
    workers->BuyWorker(_id);
  } else {
    world().log().Warning("HireWorker: the scene has no WorkersManager; nobody is hired");
  }
  // Reached on both branches, so the window also closes when nobody could be hired.
  CloseWindow();
}

void HireWorker::SetOpen(bool open) {
  _isOpen = open;
  ShowWindowAnimator(windowWrapper.get(), open);
}

}  // namespace game
