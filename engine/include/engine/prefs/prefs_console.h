#pragma once

namespace engine {

class Console;

/// Adds `flush`: waits until every frame run so far has been tried by the save, and answers how
/// far the save has got, `{"committedFrame": N, "syncedFrame": M}`: every frame up to N outlives
/// the game being killed, up to M a power cut too. N short of `frame` in `state` means saving is
/// failing, or nothing is kept (both are on the log). It does not wait for the disk itself.
void AddPrefsConsole(Console& console);

}  // namespace engine
