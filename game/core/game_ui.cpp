/*
 * Connects the wallet's money events to the balance label and the map's progress bar while the
 * component is enabled, and removes the splash screen after a delay. The wallet is searched for on
 * each enable, and the ids kept from subscribing are what OnDisable needs to undo it.
 */
#include "game/core/game_ui.h"

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/format_moneys.h"
#include "game/core/wallet.h"

namespace game {

void GameUI::Register(engine::TypeRegistry& registry) {
  registry.Add<GameUI>("GameUI")
      .Field("_moneyDisplayText", &GameUI::_moneyDisplayText)
      .Field("mapMoneyProgressSlider", &GameUI::mapMoneyProgressSlider)
      .Field("splashScreenLoading", &GameUI::splashScreenLoading)
      .Method("UpdateText", &GameUI::UpdateText)
      .Method("UpdateMapMoneyText", &GameUI::UpdateMapMoneyText);
}

void GameUI::OnEnable() {
  world().application().SetTargetFrameRate(60);
  _playerWallet = world().scene().FindObjectOfType<Wallet>();
  if (_playerWallet) {
    moneyId_ = _playerWallet->PlayerMoneyEvent.Subscribe([this](float v) { UpdateText(v); });
    mapMoneyId_ = _playerWallet->PlayerMoneyForLevelEvent.Subscribe(
        [this](float v) { UpdateMapMoneyText(v); });
    // Has to follow both subscriptions, since the handlers are what put the totals on screen.
    _playerWallet->AddMoney(0.0f);  // shows the loaded totals
  } else {
    world().log().Warning("GameUI: the scene has no Wallet; the money label stays as it is");
  }
  StartRoutine(DisableSPlashScreen());
}

void GameUI::OnDisable() {
  if (_playerWallet) {
    _playerWallet->PlayerMoneyEvent.Unsubscribe(moneyId_);
    _playerWallet->PlayerMoneyForLevelEvent.Unsubscribe(mapMoneyId_);
  }
  moneyId_ = mapMoneyId_ = 0;
}

void GameUI::UpdateText(float value) {
  if (_moneyDisplayText) _moneyDisplayText->SetText(FormatMoneys::FormatMoney(value));
}

void GameUI::UpdateMapMoneyText(float value) {
  // 1250000 gives 0.25; earnings beyond the goal are held at the slider's maximum by SetValue.
  if (mapMoneyProgressSlider) mapMoneyProgressSlider->SetValue(value / kMapMoneyGoal);
}

engine::Routine GameUI::DisableSPlashScreen() {
  co_await engine::Wait(kSplashSeconds);
  // Tested after the wait, as the splash object may be gone by then.
  if (splashScreenLoading) world().scene().Destroy(*splashScreenLoading);
}

}  // namespace game
