#include "app/headless/frame_pacer.h"

#include <cassert>
#include <thread>

namespace app {

namespace {
// Further behind than this and the run gives up on the missed frames.
constexpr int kFramesOfSlack = 6;
}  // namespace

FramePacer::FramePacer(double frameSeconds)
    : frame_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds))),
      next_(Clock::now() + frame_) {
  assert(frameSeconds > 0.0 && "FramePacer: a frame lasts some time");
}

void FramePacer::Wait() {
  const Clock::time_point now = Clock::now();
  if (now > next_ + kFramesOfSlack * frame_) {
    next_ = now + frame_;
    return;
  }
  std::this_thread::sleep_until(next_);
  next_ += frame_;
}

}  // namespace app
