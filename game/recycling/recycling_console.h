#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the recycling chain to the console's `state`: "places" (boxes on each open warehouse
/// place, by its id), "recycleQueue" (garbage types waiting in the recycle machine, oldest
/// first), "modules" (each sorting module's id and whether it is built), "recycleLevel" (the
/// recycle machine's upgrade level) and "recycleTimer" (its seconds per box), each where the
/// scene has it.
void AddRecyclingConsole(engine::Console& console);

}  // namespace game
