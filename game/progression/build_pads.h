#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// What the managers that sell buildings through pay pads share: each keeps one record per
// building, with its `ID`, its build pad's object and the money still owed.

/// Prices the pay pad on `padObject`, or the first one below it (shown or hidden), at `owed` for
/// item `id`; nothing when there is no pad.
void PriceBuildPad(const engine::GameObject* padObject, int owed, int id);

/// The build money still owed under `key` when the save has it, else `scenePrice`. A last step
/// may take more than was owed, so a negative saved value means nothing is owed; it is logged and
/// read as 0, and the pad completes at its next step.
int OwedBuildPrice(engine::World& world, const std::string& key, int scenePrice);

/// The position of the record whose `ID` is `id`; none when no record has it.
template <class Record>
std::optional<std::size_t> IndexOfId(const std::vector<Record>& records, int id) {
  const auto found = std::find_if(records.begin(), records.end(),
                                  [id](const Record& record) { return record.ID == id; });
  if (found == records.end()) return std::nullopt;
  return static_cast<std::size_t>(found - records.begin());
}

}  // namespace game
