#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Wallet;

/// The balance label, the map's money progress bar and the splash screen's removal.
class GameUI : public engine::Component {
 public:
  /// Lifetime earnings at which the map's bar is full (with a slider range of 0 to 1).
  static constexpr float kMapMoneyGoal = 5000000.0f;
  /// Seconds of game time the splash screen stays.
  static constexpr float kSplashSeconds = 4.0f;

  static void Register(engine::TypeRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  void UpdateText(float value);
  void UpdateMapMoneyText(float value);

  engine::Ref<engine::TextLabel> _moneyDisplayText;
  engine::Ref<engine::Slider> mapMoneyProgressSlider;
  engine::Ref<engine::GameObject> splashScreenLoading;
  engine::Ref<Wallet> _playerWallet;

 private:
  engine::Routine DisableSPlashScreen();

  engine::Event<float>::Id moneyId_ = 0;
  engine::Event<float>::Id mapMoneyId_ = 0;
};

}  // namespace game
