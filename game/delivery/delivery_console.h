#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the delivery state to the console's `state`: "coins", one entry per bundle lying to be
/// picked, in scene order, with its `path`, `value` (coins before the income boost and the
/// rate-us bonus), `x` and `z`. Only scenes whose player can pick bundles (a PlayerInteractive
/// on the object tagged Player) get the key; with nothing lying it is empty.
///
/// Then, where the scene has a vehicle manager, "vehicles": one entry per vehicle place of its
/// list, with its `id`, `open`, `state` ("Locked", "OpenWithoutOrder", "Ordering", "Finishing"),
/// the order's `product`, `remaining` pieces (below 0 after refusals), `total` and `reward` in
/// coins; and where it has an order generator, "orderCounter": the orders counted for the amount
/// range, as saved.
///
/// Then "loadingStack": product id -> pieces waiting on the loading stacks, listing only
/// products with pieces; only scenes with an active loading stack get the key.
void AddDeliveryConsole(engine::Console& console);

}  // namespace game
