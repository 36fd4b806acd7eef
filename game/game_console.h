#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds every subsystem's console state and commands, in the order `state` shows them.
void AddGameConsole(engine::Console& console);

}  // namespace game
