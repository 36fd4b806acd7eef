#include "app/command_line.h"

#include <csignal>
#include <exception>
#include <iostream>

#include "app/headless/headless_runner.h"
#include "app/session.h"

namespace app {

int RunCommandLine(const std::vector<std::string_view>& arguments, WindowRunner runWindow) {
  const ParsedOptions parsed = ParseRunOptions(arguments);
  switch (parsed.action) {
    case ParsedOptions::Action::kHelp:
      std::cout << RunUsage();
      return 0;
    case ParsedOptions::Action::kUsageError:
      std::cerr << "binwright: " << parsed.error << "\n" << RunUsage();
      return kUsageExitCode;
    case ParsedOptions::Action::kRun:
      break;
  }
  if (!parsed.options.headless && !runWindow) {
    std::cerr << "binwright: this build has no window; run it with --headless\n" << RunUsage();
    return kUsageExitCode;
  }
  // A reader that goes away (a pipe to head) must not kill the run before it saves: the failed
  // write of an answer is noticed instead.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    if (!parsed.options.headless) return runWindow(parsed.options, {});
    return RunHeadless(parsed.options, std::cin, std::cout);
  } catch (const std::exception& failure) {
    // The world has flushed the save on its way out; say why the run stopped.
    std::cerr << "binwright: stopped: " << failure.what() << "\n";
    return 1;
  }
}

}  // namespace app
