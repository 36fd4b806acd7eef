#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the workers to the console's `state`: "workers", one entry per worker on offer
/// ({"hireId", "role", "active", "x", "z", "carrying", "step"}: whether it is hired, where it
/// stands, the items in its stack and the index of its current source place), where the scene
/// has a workers manager.
void AddWorkersConsole(engine::Console& console);

}  // namespace game
