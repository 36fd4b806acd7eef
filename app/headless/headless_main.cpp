// The headless runner alone, for builds without a window (the web build under node): the same
// command line as `binwright --headless`.

#include "app/command_line.h"

int main(int argc, char** argv) { return app::RunCommandLine({argv + 1, argv + argc}, nullptr); }
