// The web build's headless runner, under node, answers a script exactly as this build's does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/run_process.h"
#include "tests/app/scratch_folder.h"

namespace app {
namespace {

using testing::Process;
using testing::Quote;
using testing::RunProcess;
using testing::ScratchFolder;

/// Scripts in tests/fixtures that both runners play on the yard from an empty save.
const std::vector<std::string> kScripts = {"first_boxes.txt", "first_machine.txt", "first_loop.txt",
                                           "rewarded_ads.txt", "hired_workers.txt"};

/// A line of `lines`, or a mark that there is none.
std::string LineOr(const std::vector<std::string>& lines, std::size_t index) {
  return index < lines.size() ? lines[index]
                              : "(no line: " + std::to_string(lines.size()) + " in all)";
}

TEST(WebRunner, AnswersEveryScriptLineForLineAsTheNativeRunner) {
  const std::filesystem::path runner = BINWRIGHT_WEB_RUNNER;
  const std::filesystem::path node = BINWRIGHT_NODE;
  ASSERT_TRUE(std::filesystem::exists(runner))
      << "the web runner " << runner << " is missing: build it with ./run web";
  ASSERT_TRUE(std::filesystem::exists(node))
      << "node is missing (" << node << "): ./run installs it";

  ScratchFolder folder;
  for (const std::string& script : kScripts) {
    SCOPED_TRACE(script);
    const std::string arguments =
        " --headless --memory --script " + Quote(BINWRIGHT_FIXTURES "/" + script);
    const Process native = RunProcess(folder, Quote(BINWRIGHT_EXECUTABLE) + arguments);
    // node 20's own fetch breaks emscripten's loader.
    const Process web =
        RunProcess(folder, Quote(node) + " --no-experimental-fetch " + Quote(runner) + arguments);
    ASSERT_EQ(native.exitCode, 0) << native.err;
    ASSERT_EQ(web.exitCode, 0) << web.err;
    ASSERT_FALSE(native.out.empty()) << native.err;

    const std::size_t lines = std::max(native.out.size(), web.out.size());
    for (std::size_t i = 0; i < lines; ++i) {
      if (i < native.out.size() && i < web.out.size() && native.out[i] == web.out[i]) continue;
      ADD_FAILURE() << "answer " << i + 1 << " differs\n  native: " << LineOr(native.out, i)
                    << "\n  web:    " << LineOr(web.out, i);
      break;
    }
  }
}

}  // namespace
}  // namespace app
