#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

/// Registers every component type of the game with its scene-configured fields and callable
/// methods.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
