#pragma once

namespace game {

/// The machines manager's level as the rest of the game reads it: the index of the last crafting
/// machine built, plus one (0 before any). Garbage supply, orders, workers and the free-money
/// offer read it, and some of them sit below the production floor, so they see this view:
/// `ComponentsManager::MachinesManager<MachinesLevel>()`.
class MachinesLevel {
 public:
  virtual ~MachinesLevel() = default;
  virtual int GetLevel() const = 0;
};

}  // namespace game
