#pragma once

#include "game/progression/interactive_object_type.h"

namespace game {

/// What a pay pad needs of the manager that owns what it sells. The machines, recycle and vehicle
/// managers implement it and price their pads; a pad reports to the manager that owns its type
/// and includes none of them.
class IManagement {
 public:
  virtual ~IManagement() = default;

  /// Loads the saved state and prices the pads.
  virtual void Init() = 0;
  /// Completes the purchase of item `id`.
  virtual void Buy(int id) = 0;
  /// One payment step on item `id`'s build pad; `price` is what is still owed.
  virtual void BuyingProcess(int id, int price) = 0;
  /// The same two for an upgrade pad. Only the machines manager owns upgrade pads; the others
  /// are never called here.
  virtual void Upgrade(int /*id*/) {}
  virtual void UpgradeProcess(int /*id*/, int /*price*/) {}
  /// Whether the pads of `type` report to this manager.
  virtual bool Owns(InteractiveObjectType type) const = 0;
};

}  // namespace game
