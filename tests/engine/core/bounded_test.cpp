/*
 * Checks the helpers that hold numbers within bounds, first the silent clamp and then the one that
 * logs a warning when it changes a value. Values in range pass through, finite ones outside go to
 * the nearer bound, and NaN or infinity gives the fallback.
 */
#include "engine/core/bounded.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/finite.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kMost = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FiniteClamp, HoldsAFloatInItsBoundsAndReplacesWhatIsNotFinite) {
  // The fallback 4 differs from both bounds, so the rows show that infinity is replaced by it and
  // not clamped to 50, while 3.4e38, still finite, is clamped.
  const struct {
    float value;
    float expected;
  } rows[] = {
      {3.0f, 3.0f}, {-1.0f, 0.0f}, {3.4e38f, 50.0f}, {kMost, 50.0f},
      {kInf, 4.0f}, {-kInf, 4.0f}, {0.0f, 0.0f},     {std::nanf(""), 4.0f},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FiniteClamp(row.value, 0.0f, 50.0f, 4.0f), row.expected) << row.value;
  }
}

struct BoundedTest : ::testing::Test {
  // Capture is on before any check runs, since the tests read the warnings back from lines().
  BoundedTest() { log.SetCapture(true); }
  Log log;
};

TEST_F(BoundedTest, AValueInsideItsBoundsPassesWithoutALine) {
  EXPECT_EQ(Bounded(log, "saved level", 7, 0, 10), 7);
  EXPECT_EQ(Bounded(log, "saved money", -3.5f, -10.0f, kMost, 20.0f), -3.5f);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BoundedTest, AnAbsurdValueIsHeldWithOneLineSayingWhatWasUsed) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(Bounded(log, "saved _playerLevel", kMin, 0, 100), 0);
  EXPECT_EQ(Bounded(log, "saved count", 50000, 0, 10000), 10000);
  // Finite but too low, so it becomes the bound -100 and not the fallback 20.
  EXPECT_EQ(Bounded(log, "saved _playerMoney", -1e30f, -100.0f, kMost, 20.0f), -100.0f);
  EXPECT_EQ(Bounded(log, "saved earnings", std::nanf(""), 0.0f, kMost, 0.0f), 0.0f);
  EXPECT_EQ(Bounded(log, "speed", kInf, 0.0f, 50.0f, 4.0f), 4.0f);
  // One line for each of the five calls above, in call order, so the indexes below pick out the
  // first and third.
  ASSERT_EQ(log.lines().size(), 5u);
  for (const Log::Line& line : log.lines()) EXPECT_EQ(line.level, Log::Level::kWarning);
  EXPECT_EQ(log.lines()[0].text, "saved _playerLevel -2147483648 is outside 0..100; using 0");
  EXPECT_EQ(log.lines()[2].text,
            "saved _playerMoney -1e+30 is outside -100..3.4028235e+38; using -100");
  EXPECT_TRUE(log.Contains("saved earnings nan is outside"));
  EXPECT_TRUE(log.Contains("speed inf is outside 0..50; using 4"));
}

}  // namespace
}  // namespace engine
