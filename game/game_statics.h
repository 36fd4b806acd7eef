#pragma once

namespace engine {
class World;
}

namespace game {

/// Puts every static the game keeps back to its value for a new game and points the component
/// registry at `world`. Called whenever a world is created, before its scene exists, so that no
/// value carries from one world (or test) into the next. A class that adds a static defines it
/// in game_statics.cpp and resets it here: linking any of them links the reset too.
void ResetGameStatics(engine::World& world);

}  // namespace game
