#include "game/core/wallet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/bounded.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/game_balance.h"
#include "game/core/saved_keys.h"

namespace game {
namespace {

constexpr float kMost = std::numeric_limits<float>::max();

}  // namespace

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
  const engine::PreferenceStore& store = world().prefs();
  engine::Log& log = world().log();
  constexpr auto kInitial = static_cast<float>(GameBalance::InitialMoney);
  // No price is beyond the int range, so no overspend leaves a deeper debt; a NaN would spread
  // through every price test.
  constexpr float kDeepestDebt = -2147483648.0f;
  _playerForLevelMoney = engine::Bounded(log, SavedLabel(SavedKeys::PlayerForLevelMoney.name),
                                         Find(store, SavedKeys::PlayerForLevelMoney).value_or(0.0f),
                                         0.0f, kMost, 0.0f);
  _playerMoney = engine::Bounded(log, SavedLabel(SavedKeys::PlayerMoney.name),
                                 Find(store, SavedKeys::PlayerMoney).value_or(kInitial),
                                 kDeepestDebt, kMost, kInitial);
}

void Wallet::AddMoney(float value) {
  if (!(value >= 0.0f) || std::isinf(value)) return;
  Load();  // a caller running before this object woke must not save 0 over the balance
  // Capped rather than let an absurd sum become infinity, which would not survive a reload.
  _playerMoney = std::min(_playerMoney + value, kMost);
  _playerForLevelMoney = std::min(_playerForLevelMoney + value, kMost);
  MoneyChange();
}

void Wallet::UseMoney(float value) {
  if (!(value >= 0.0f) || std::isinf(value)) return;
  Load();
  _playerMoney = std::max(_playerMoney - value, -kMost);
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
