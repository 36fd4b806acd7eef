#include "game/core/format_moneys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

TEST(FormatMoneys, FormatsEveryAmountAsTheLabelsShowIt) {
  const struct {
    double digit;
    const char* text;
  } rows[] = {
      {0, "0"},
      {-5, "0"},
      {0.3, ""},  // rounds to nothing: the pattern prints no
                  // digit
      {0.5, "1"},
      {0.6, "1"},
      {20, "20"},
      {999.4, "999"},
      {999.6, "1000"},
      {1000, "1K"},
      {1500, "1.5K"},
      {1050, "1.1K"},
      {1949, "1.9K"},
      {999999, "1000K"},
      {1000000, "1M"},
      {1234567, "1.2M"},
      {12000000, "12M"},
      {5000000000, "5B"},
      {1e15, "1aa"},
      {1e48, "1al"},
      {1e51, "1000al"},  // the last suffix stays; the number grows
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FormatMoneys::FormatMoney(row.digit), row.text) << "digit " << row.digit;
  }
}

TEST(FormatMoneys, DamagedAmountsShowZeroInsteadOfGarbage) {
  EXPECT_EQ(FormatMoneys::FormatMoney(std::nan("")), "0");
  EXPECT_EQ(FormatMoneys::FormatMoney(-std::numeric_limits<double>::infinity()), "0");
  EXPECT_EQ(FormatMoneys::FormatMoney(std::numeric_limits<double>::infinity()), "0");
  // The largest float balance still gets a short text.
  EXPECT_EQ(FormatMoneys::FormatMoney(std::numeric_limits<float>::max()), "340.3ah");
}

}  // namespace
}  // namespace game
