// The game as a player runs it: in a window, or headless with --headless.

#include "app/command_line.h"
#include "app/desktop/desktop_runner.h"

int main(int argc, char** argv) {
  return app::RunCommandLine({argv + 1, argv + argc}, app::RunDesktop);
}
