#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Wallet;

/// A second balance label showing whole coins; blank until the next money change.
class UserDataUI : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  void UpdatePlayerMoney(float value);

  engine::Ref<engine::TextLabel> moneyDisplayText;
  engine::Ref<Wallet> _playerWallet;

 private:
  engine::Event<float>::Id moneyId_ = 0;
};

}  // namespace game
