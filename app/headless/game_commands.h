#pragma once

namespace app {

class Console;

/// Adds the game's own fields to `state` (money, lifetime, moneyText, level, levelText, player)
/// and `walkto X Z`, which steers the joystick toward a point as a thumb would.
void AddGameCommands(Console& console);

}  // namespace app
