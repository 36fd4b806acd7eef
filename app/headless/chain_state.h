#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

/// Adds the production chain to the console's `state`: "garbage" (pieces lying and carried),
/// "bag" (the player's carried garbage types and box ids, bottom first, and whether it is full),
/// "places" (boxes on each open warehouse place, by its id) and "recycleQueue" (garbage types
/// waiting in the recycle machine, oldest first), each where the scene has it.
void AddChainState(engine::World& world, nlohmann::ordered_json& state);

}  // namespace app
