// The fixture yard, played headless through the console as a script would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the commands against a fresh copy of the scene and returns the output one line an entry. A
// bad exit code is recorded as a failure, but the answers are still returned.
std::vector<std::string> Play(const std::string& commands) {
  RunOptions options;
  options.headless = true;
  options.memory = true;
  options.scene = BINWRIGHT_FIXTURES "/fixture_yard.json";
  std::istringstream in(commands);
  std::ostringstream out;
  std::vector<std::string> log;
  const int exitCode =
      RunHeadless(options, in, out,
                  [&log](engine::Log::Level, std::string_view text) { log.emplace_back(text); });
  EXPECT_EQ(exitCode, 0);
  std::vector<std::string> answers;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) answers.push_back(line);
  return answers;
}

TEST(FixtureScene, LoadsAndRunsHeadless) {
  // Each command answers with one line, waits included, so an answer's index is its command's
  // place in this list, counted from 0. After the press the gate is looked at 0.4 s in, before the
  // event at 0.5 s, then at 0.6 s, after it, and the door at 1.6 s.
  const std::vector<std::string> answers = Play(
      "state\n"
      "call Yard/Music AudioSource isPlaying\n"
      "call Yard/Gate AudioSource isPlaying\n"
      "press Canvas/OpenGate\n"
      "wait 0.4\n"
      "call Yard/Gate AudioSource isPlaying\n"
      "wait 0.2\n"
      "call Yard/Gate AudioSource isPlaying\n"
      "wait 1\n"
      "objects Yard/Gate/Door\n"
      "get Canvas/Money TextLabel text\n");
  ASSERT_EQ(answers.size(), 11u);
  EXPECT_THAT(answers[0], HasSubstr(R"("objects":12,"tags":{"Player":1})"));
  EXPECT_EQ(answers[1], "true") << "music plays from the start";
  EXPECT_EQ(answers[2], "false");
  EXPECT_EQ(answers[3], "ok");
  EXPECT_EQ(answers[5], "false") << "the gate's sound waits for its clip's event at 0.5 s";
  EXPECT_EQ(answers[7], "true");
  EXPECT_EQ(answers[9], R"([{"path":"Yard/Gate/Door","active":true,"position":[0.0,3.0,10.0]}])")
      << "the gate's clip lifted its door";
  // The answer is the text as a JSON string, so the quotes belong to it, and the colour markup
  // comes back unrendered.
  EXPECT_EQ(answers[10], R"("<#ffd24a>20</color> coins")");
}

}  // namespace
}  // namespace app
