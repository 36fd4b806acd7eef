#pragma once

#include "app/run_options.h"
#include "engine/core/log.h"

namespace app {

/// Plays the game in a window until the player closes it, presses Escape or the game quits;
/// with `--screenshot`, draws `options.frames` frames offscreen and writes the last as a PNG.
/// The script's commands run first, each of their frames drawn; `touch` is added to them. With
/// no display a window run goes on headless (a screenshot fails). Returns the exit code.
int RunDesktop(const RunOptions& options, const engine::Log::Sink& logSink = {});

}  // namespace app
