#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the wallet and the level to the console's `state`: money, lifetime, moneyText, level,
/// levelText, each where the scene has it.
void AddCoreConsole(engine::Console& console);

}  // namespace game
