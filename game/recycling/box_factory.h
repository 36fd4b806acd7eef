#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace game {

class RecycleItem;

/// A saved count of boxes above this is damage, not a pile: restoring it would stall the start.
inline constexpr int kMaxRestoredBoxes = 10000;

/// `saved` as a number of boxes to restore, 0 to `kMaxRestoredBoxes`; a value outside that is
/// logged as damage of `owner`'s save ("WarehousePlace 3").
int RestorableBoxes(engine::World& world, int saved, std::string_view owner);

/// A new box with `id`, made from the recycle machine's box template at the origin: a product
/// box shows its product, a material box takes its garbage type's colour. Null, logged as
/// `owner`'s, when the scene lacks the template or it is no box.
RecycleItem* MakeBox(engine::World& world, int id, std::string_view owner);

}  // namespace game
