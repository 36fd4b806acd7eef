#include "game/game_console.h"

#include "game/core/core_console.h"
#include "game/player/player_console.h"
#include "game/production/production_console.h"
#include "game/recycling/recycling_console.h"

namespace game {

void AddGameConsole(engine::Console& console) {
  AddCoreConsole(console);
  AddPlayerConsole(console);
  AddRecyclingConsole(console);
  AddProductionConsole(console);
}

}  // namespace game
