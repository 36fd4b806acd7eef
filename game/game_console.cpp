/*
 * Passes one console through eight subsystem functions, each adding its own part, so a front end
 * needs a single call.
 */
#include "game/game_console.h"

#include "game/core/core_console.h"
#include "game/delivery/delivery_console.h"
#include "game/monetisation/monetisation_console.h"
#include "game/player/player_console.h"
#include "game/production/production_console.h"
#include "game/progression/progression_console.h"
#include "game/recycling/recycling_console.h"
#include "game/workers/workers_console.h"

namespace game {

// The call order matters: moving a line moves that subsystem's section in the `state` output.
void AddGameConsole(engine::Console& console) {
  AddCoreConsole(console);
  AddPlayerConsole(console);
  AddRecyclingConsole(console);
  AddProductionConsole(console);
  AddProgressionConsole(console);
  AddDeliveryConsole(console);
  AddMonetisationConsole(console);
  AddWorkersConsole(console);
}

}  // namespace game
