/*
 * Shows the wallet's balance on a label, rounded to whole coins, by listening to its money event
 * while enabled.
 */
#include "game/core/user_data_ui.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/wallet.h"

namespace game {

void UserDataUI::Register(engine::TypeRegistry& registry) {
  registry.Add<UserDataUI>("UserDataUI")
      .Field("moneyDisplayText", &UserDataUI::moneyDisplayText)
      .Method("UpdatePlayerMoney", &UserDataUI::UpdatePlayerMoney);
}

void UserDataUI::OnEnable() {
  _playerWallet = world().scene().FindObjectOfType<Wallet>();
  if (_playerWallet) {
    // The handler captures this component, so OnDisable has to unsubscribe it before the component
    // can go away.
    moneyId_ = _playerWallet->PlayerMoneyEvent.Subscribe([this](float v) { UpdatePlayerMoney(v); });
  }
}

void UserDataUI::OnDisable() {
  if (_playerWallet) _playerWallet->PlayerMoneyEvent.Unsubscribe(moneyId_);
  moneyId_ = 0;
}

void UserDataUI::UpdatePlayerMoney(float value) {
  if (!moneyDisplayText) return;
  // Halves away from zero; adding 0.0 turns a rounded -0 into 0 so no "-0" shows.
  const double whole = std::round(static_cast<double>(value)) + 0.0;
  // The largest float prints as 39 digits, so any finite balance fits with its sign.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  moneyDisplayText->SetText(buffer);
}

}  // namespace game
