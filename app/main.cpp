#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/desktop/desktop_runner.h"
#include "app/headless/headless_runner.h"
#include "app/run_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::ParseRunOptions(arguments);
  switch (parsed.action) {
    case app::ParsedOptions::Action::kHelp:
      std::cout << app::RunUsage();
      return 0;
    case app::ParsedOptions::Action::kUsageError:
      std::cerr << "binwright: " << parsed.error << "\n" << app::RunUsage();
      return app::kUsageExitCode;
    case app::ParsedOptions::Action::kRun:
      break;
  }
  try {
    if (!parsed.options.headless) return app::RunDesktop(parsed.options);
    return app::RunHeadless(parsed.options, std::cin, std::cout);
  } catch (const std::exception& failure) {
    // The world has flushed the save on its way out; say why the run stopped.
    std::cerr << "binwright: stopped: " << failure.what() << "\n";
    return 1;
  }
}
