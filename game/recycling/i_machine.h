#pragma once

namespace game {

/// A machine that carriers hand garbage pieces to, one piece at a time.
class IMachine {
 public:
  virtual ~IMachine() = default;

  /// One garbage piece of type `id` (a `GarbageType` number) has been handed over.
  virtual void AddItemInMachine(int id) = 0;
};

}  // namespace game
