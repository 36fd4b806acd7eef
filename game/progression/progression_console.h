#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the pay pads to the console's `state`: "pads", one entry per pad shown, in scene order,
/// with its `path`, `type` (what it pays for), `id`, `price` (still owed), `x` and `z`, and
/// `active` (the player stands on it and it takes money). Only scenes that hold a pad get the
/// key; while every pad is hidden it is empty. Scenes with guide arrows get "arrows": the legs
/// shown, door leg first, each `{"leg": "door"|"main", "from": [x, z], "to": [x, z]}` from its
/// tail to its head.
void AddProgressionConsole(engine::Console& console);

}  // namespace game
