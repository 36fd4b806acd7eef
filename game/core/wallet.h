#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The player's money: the spendable balance and the lifetime earnings. Every change is saved
/// and announced at once.
class Wallet : public engine::Component {
 public:
  /// Loads before every other component's hooks except the tutorial's (which may wipe the save
  /// first), so nobody spends or refreshes an unloaded balance.
  static constexpr int kExecutionOrder = -900;

  static void Register(engine::TypeRegistry& registry);

  void Awake() override;

  /// Earns `value`; negative (or non-number) amounts are ignored. 0 re-saves and re-announces.
  void AddMoney(float value);
  /// Spends `value`; callers check affordability. Negative amounts are ignored.
  void UseMoney(float value);

  float GetMoney();
  float GetForLevelMoney();

  float _playerMoney = 0.0f;
  float _playerForLevelMoney = 0.0f;
  engine::Event<float> PlayerMoneyEvent;
  engine::Event<float> PlayerMoneyForLevelEvent;

 private:
  void Load();
  void MoneyChange();

  bool loaded_ = false;
};

}  // namespace game
