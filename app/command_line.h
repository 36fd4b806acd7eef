#pragma once

#include <string_view>
#include <vector>

#include "app/run_options.h"
#include "engine/core/log.h"

namespace app {

/// Shows the game in a window, logging to `logSink` (standard error when empty); returns the
/// process exit code.
using WindowRunner = int (*)(const RunOptions& options, const engine::Log::Sink& logSink);

/// Runs `binwright` with the arguments that follow its name: the usage, or the headless runner,
/// or `runWindow`. A build without a window passes null and refuses to run without
/// `--headless`. Returns the process exit code.
int RunCommandLine(const std::vector<std::string_view>& arguments, WindowRunner runWindow);

}  // namespace app
