/*
 * Registers a console command that commits pending preference changes, waits for the backend and
 * answers with the two frame numbers it reports. The handler holds `console` by reference, so it
 * must not run once that is gone.
 */
#include "engine/prefs/prefs_console.h"

#include "engine/console/console.h"
#include "engine/core/world.h"

namespace engine {

void AddPrefsConsole(Console& console) {
  console.Register("flush", {},
                   "waits for the save to store every frame so far; the last frames stored "
                   "(committedFrame) and on the disk itself (syncedFrame), as JSON",
                   [&console](const Console::Arguments&) {
                     const PreferenceProgress progress = console.world().prefs().WaitCommitted();
                     return Console::Dump({{"committedFrame", progress.committed},
                                           {"syncedFrame", progress.synced}});
                   });
}

}  // namespace engine
