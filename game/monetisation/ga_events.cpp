/*
 * Packs a name and number into one analytics record, taking clock, client and log from one world.
 */
#include "game/monetisation/ga_events.h"

#include "engine/core/world.h"

namespace game {

void GAEvents::Event(const std::string& eventName, int value) {
  if (!world_) return;
  world_->analytics().Send({eventName, static_cast<double>(value), world_->time().time()},
                           world_->log());
}

}  // namespace game
