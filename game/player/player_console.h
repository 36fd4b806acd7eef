#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the player to the console: in `state`, "player" (where it stands and faces), "garbage"
/// (pieces lying and carried) and "bag" (the player's carried garbage types and box ids, bottom
/// first, and whether it is full), each where the scene has it; and `walkto X Z`, which steers
/// the joystick toward a point as a thumb would.
void AddPlayerConsole(engine::Console& console);

}  // namespace game
