/*
 * Times each shown frame on a steady clock, replacing any time spent hidden with one fixed console
 * frame.
 */
#include "app/front_end/frame_clock.h"

#include "engine/console/console.h"
#include "engine/core/world.h"

namespace app {

void FrameClock::Hide(engine::World& world) {
  // Before the first frame `shown_` is still false, so hiding then does not pause the world.
  if (shown_) world.Pause();
  shown_ = false;
}

float FrameClock::Next(Clock::time_point now) {
  const float seconds =
      shown_ ? std::chrono::duration<float>(now - last_).count() : engine::Console::kFrameSeconds;
  shown_ = true;
  last_ = now;
  return seconds;
}

}  // namespace app
