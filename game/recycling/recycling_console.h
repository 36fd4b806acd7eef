#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the recycling chain to the console's `state`: "places" (boxes on each open warehouse
/// place, by its id) and "recycleQueue" (garbage types waiting in the recycle machine, oldest
/// first), each where the scene has it.
void AddRecyclingConsole(engine::Console& console);

}  // namespace game
