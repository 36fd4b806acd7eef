#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the production floor to the console's `state`: "machines", one entry per crafting
/// machine of the machines manager ({"id", "built", "level", "pile", "conveyor"}: boxes in its
/// input pile and on its conveyor), where the scene has a machines manager.
void AddProductionConsole(engine::Console& console);

}  // namespace game
