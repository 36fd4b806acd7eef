#include "game/core/wallet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/game_balance.h"
#include "game/core/saved_keys.h"

namespace game {

void Wallet::Register(engine::TypeRegistry& registry) {
  registry.Add<Wallet>("Wallet")
      .Method("AddMoney", &Wallet::AddMoney)
      .Method("UseMoney", &Wallet::UseMoney)
      .Method("GetMoney", &Wallet::GetMoney);
}

void Wallet::Awake() { Load(); }

void Wallet::Load() {
  if (loaded_) return;
  loaded_ = true;
  engine::PreferenceStore& store = world().prefs();
  _playerForLevelMoney = game::Load(store, SavedKeys::PlayerForLevelMoney);
  _playerMoney = Has(store, SavedKeys::PlayerMoney) ? game::Load(store, SavedKeys::PlayerMoney)
                                                    : static_cast<float>(GameBalance::InitialMoney);
  // A damaged entry would spread NaN through every price test; start those totals afresh.
  if (!std::isfinite(_playerMoney)) {
    world().log().Warning("saved balance is not a number; using the starting money");
    _playerMoney = static_cast<float>(GameBalance::InitialMoney);
  }
  if (!std::isfinite(_playerForLevelMoney)) {
    world().log().Warning("saved lifetime earnings are not a number; using 0");
    _playerForLevelMoney = 0.0f;
  }
}

void Wallet::AddMoney(float value) {
  if (!(value >= 0.0f) || std::isinf(value)) return;
  Load();  // a caller running before this object woke must not save 0 over the balance
  // Capped rather than let an absurd sum become infinity, which would not survive a reload.
  _playerMoney = std::min(_playerMoney + value, std::numeric_limits<float>::max());
  _playerForLevelMoney = std::min(_playerForLevelMoney + value, std::numeric_limits<float>::max());
  MoneyChange();
}

void Wallet::UseMoney(float value) {
  if (!(value >= 0.0f) || std::isinf(value)) return;
  Load();
  _playerMoney = std::max(_playerMoney - value, std::numeric_limits<float>::lowest());
  MoneyChange();
}

float Wallet::GetMoney() {
  Load();
  return _playerMoney;
}

float Wallet::GetForLevelMoney() {
  Load();
  return _playerForLevelMoney;
}

void Wallet::MoneyChange() {
  engine::PreferenceStore& store = world().prefs();
  Save(store, SavedKeys::PlayerMoney, _playerMoney);
  Save(store, SavedKeys::PlayerForLevelMoney, _playerForLevelMoney);
  PlayerMoneyEvent.Invoke(_playerMoney);
  PlayerMoneyForLevelEvent.Invoke(_playerForLevelMoney);
}

}  // namespace game
