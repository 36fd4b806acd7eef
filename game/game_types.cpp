#include "game/game_types.h"

#include "engine/scene/type_registry.h"
#include "game/core/game_ui.h"
#include "game/core/menu_ui.h"
#include "game/core/player_data.h"
#include "game/core/products_database.h"
#include "game/core/system_manager.h"
#include "game/core/user_data_ui.h"
#include "game/core/wallet.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  Wallet::Register(registry);
  MenuUI::Register(registry);
  PlayerData::Register(registry);
  GameUI::Register(registry);
  UserDataUI::Register(registry);
  ProductsDatabase::Register(registry);
  SystemManager::Register(registry);
}

}  // namespace game
