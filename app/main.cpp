#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "headless/headless_options.h"
#include "headless/headless_runner.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::ParseHeadlessOptions(arguments);
  switch (parsed.action) {
    case app::ParsedOptions::Action::kHelp:
      std::cout << app::HeadlessUsage();
      return 0;
    case app::ParsedOptions::Action::kUsageError:
      std::cerr << "binwright: " << parsed.error << "\n" << app::HeadlessUsage();
      return app::kUsageExitCode;
    case app::ParsedOptions::Action::kRun:
      break;
  }
  if (!parsed.options.headless) {
    std::cerr << "binwright: the desktop window is not built yet; running headless\n";
  }
  try {
    return app::RunHeadless(parsed.options, std::cin, std::cout);
  } catch (const std::exception& failure) {
    // The world has flushed the save on its way out; say why the run stopped.
    std::cerr << "binwright: stopped: " << failure.what() << "\n";
    return 1;
  }
}
