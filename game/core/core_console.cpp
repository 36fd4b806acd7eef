#include "game/core/core_console.h"

#include "engine/console/console.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/game_ui.h"
#include "game/core/player_data.h"
#include "game/core/wallet.h"

namespace game {

void AddCoreConsole(engine::Console& console) {
  console.AddStateProvider([](nlohmann::ordered_json& state) {
    if (Wallet* wallet = ComponentsManager::PlayerWallet()) {
      state["money"] = engine::ShortestDecimal(wallet->GetMoney());
      state["lifetime"] = engine::ShortestDecimal(wallet->GetForLevelMoney());
    }
    if (GameUI* ui = ComponentsManager::GameUI(); ui && ui->_moneyDisplayText) {
      state["moneyText"] = ui->_moneyDisplayText->text;
    }
    if (PlayerData* data = ComponentsManager::PlayerData()) {
      state["level"] = data->GetLevel();
      if (data->levelDisplayText) state["levelText"] = data->levelDisplayText->text;
    }
  });
}

}  // namespace game
