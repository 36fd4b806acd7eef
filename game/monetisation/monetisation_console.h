#pragma once

namespace engine {
class Console;
}

namespace game {

/// Adds the simulated advertisements to the console, while the installed publisher SDK is the
/// simulated one. `state` gets "sdk": the calls it received, most recent last, at most 50, as
/// "ShowRewarded(hire_worker)" or "RaiseUnlockEvent('Machines_id3',buy)"; only scenes that give
/// the SDK its frames (a PublisherSdkUpdater) get the key.
///
/// `ad watch` and `ad fail` decide the rewarded advertisement that is waiting, else the next
/// one: watched, it raises its reward at the next frame; failed, it never does. They answer
/// what they set, {"outcome": "watch", "request": "hire_worker"} ("next" when none waits). The
/// window's panel is decided by its player instead, and there they answer an error.
void AddMonetisationConsole(engine::Console& console);

}  // namespace game
