/*
 * Keeps a ring of spaced earnings readings, and gives the rate as the slope between the oldest and
 * the newest held.
 */
#include "app/bot/income_meter.h"

namespace app {

void IncomeMeter::Add(double time, float earned) {
  if (count_ > 0) {
    const Reading& newest = readings_[(next_ + kReadings - 1) % kReadings];
    if (time - newest.time < kReadingSeconds) return;
  }
  readings_[next_] = {time, earned};
  next_ = (next_ + 1) % kReadings;
  if (count_ < kReadings) ++count_;
}

float IncomeMeter::rate() const {
  if (count_ < 2) return 0.0f;
  // With next_ at 3 and count_ at 10, the oldest is index 3 and the newest 2.
  const Reading& oldest = readings_[(next_ + kReadings - count_) % kReadings];
  const Reading& newest = readings_[(next_ + kReadings - 1) % kReadings];
  const double seconds = newest.time - oldest.time;
  return seconds > 0.0 ? static_cast<float>((newest.earned - oldest.earned) / seconds) : 0.0f;
}

}  // namespace app
