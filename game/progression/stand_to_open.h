#pragma once

namespace game {

/// Seconds the player stands on a floor button before it opens its window.
inline constexpr float kSecondsToOpen = 1.0f;

/// One frame of the stand that opens a floor button's window; the button keeps `isPlayer` (the
/// player stands on it and it has not opened since they stepped on) and `timerToOpen` (seconds
/// stood). True in the first frame after a second of standing, once per visit: the player must
/// step off and on to open it again.
inline bool StandToOpenDue(bool& isPlayer, float& timerToOpen, float deltaTime) {
  if (!isPlayer) return false;
  if (timerToOpen >= kSecondsToOpen) {
    isPlayer = false;
    return true;
  }
  timerToOpen += deltaTime;
  return false;
}

}  // namespace game
