#include "game/monetisation/ga_events.h"

namespace game {

void GAEvents::Event(const std::string& /*eventName*/, int /*value*/) {}

}  // namespace game
