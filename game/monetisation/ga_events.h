#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

/// Design events, a name and a number, for the analytics service: each goes to the running
/// world's analytics client with the game time it was sent at.
class GAEvents {
 public:
  GAEvents() = delete;

  /// Sends `value` as a real number. Dropped when no world is running.
  static void Event(const std::string& eventName, int value);

  /// Points design events at `world`; `ResetGameStatics` calls it whenever a world is created.
  static void Reset(engine::World& world) { world_ = &world; }

 private:
  // Defined, with every other static of the game, in game_statics.cpp.
  static engine::World* world_;
};

}  // namespace game
