#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/seeded_yard.h"

namespace app {

/// The shipped yard played headless on a save in memory, `commands` as its standard input: the
/// answers, one a line. `seed` writes its keys before the game loads, as the seeded yards do.
/// The run must end well.
inline std::vector<std::string> PlayYard(const std::string& commands, const SaveSeed& seed = {}) {
  RunOptions options;
  options.headless = true;
  options.memory = true;
  std::istringstream in(commands);
  std::ostringstream out;
  EXPECT_EQ(RunHeadless(options, in, out, [](engine::Log::Level, std::string_view) {},
                        LoadSeededGame(seed)),
            0);
  std::vector<std::string> answers;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) answers.push_back(line);
  return answers;
}

}  // namespace app
