/*
 * Checks that 32-bit addition, subtraction, multiplication and truncation from double hold at the
 * limits of the type. The integer table stores results computed while the table is built, so its
 * loop only compares; the truncation table stores inputs and makes the call in the loop.
 */
#include "engine/core/saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

// The range is lopsided: -kMin would be 2^31, one more than kMax, which is why negating or
// subtracting kMin has to saturate.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Held at the limits even where the plain operator would overflow; usable in constant expressions.
static_assert(SaturatingAdd(kMax, 1) == kMax);
// Signed overflow isn't allowed in a constant expression, so an implementation that overflowed on
// the way would fail to compile here.
static_assert(SaturatingMul(kMin, -1) == kMax);

TEST(Saturating, IntegerStepsHoldAtTheLimitsInsteadOfWrapping) {
  const struct {
    const char* name;
    std::int32_t result;
    std::int32_t expected;
  } rows[] = {
      {"a saved level at the top plus one", SaturatingAdd(kMax, 1), kMax},
      {"a capacity level plus the base, near the top", SaturatingAdd(kMax - 1, 2), kMax},
      {"the lowest plus the lowest", SaturatingAdd(kMin, kMin), kMin},
      {"an ordinary sum", SaturatingAdd(20, 22), 42},
      {"a sum across zero", SaturatingAdd(kMax, kMin), -1},
      {"the lowest minus one", SaturatingSub(kMin, 1), kMin},
      {"a small number minus the lowest", SaturatingSub(22, kMin), kMax},
      {"an ordinary difference", SaturatingSub(3, 5), -2},
      {"a price times an amount past the top", SaturatingMul(100000, 100000), kMax},
      {"a negative price times an amount past the bottom", SaturatingMul(-100000, 100000), kMin},
      {"the lowest times minus one", SaturatingMul(kMin, -1), kMax},
      {"an ordinary product", SaturatingMul(25, 12), 300},
  };
  // 100000 x 100000 is 10^10, far past kMax, and holds there; kMax + kMin is -1, in range, and
  // must not be held.
  for (const auto& row : rows) {
    EXPECT_EQ(row.result, row.expected) << row.name;
  }
}

TEST(Saturating, TruncatingAFloatHoldsAtTheIntLimitsAndReadsNaNAsZero) {
  const struct {
    // A double can hold 2147483647.9; a float would round it to 2^31, and the rows on either side
    // of the limit would merge.
    double value;
    std::int32_t expected;
  } rows[] = {
      {2.9, 2},
      {-2.9, -2},
      {2147483520.0, 2147483520},  // the largest float below 2^31
      {2147483647.9, kMax},
      {2147483648.0, kMax},  // float(INT_MAX): a plain cast of it is undefined
      {1e30, kMax},
      {std::numeric_limits<double>::infinity(), kMax},
      {-2147483648.9, kMin},
      {-2147483649.0, kMin},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::nan(""), 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(SaturatingTrunc(row.value), row.expected) << row.value;
  }
}

}  // namespace
}  // namespace engine
