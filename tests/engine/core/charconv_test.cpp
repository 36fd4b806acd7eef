// The float conversions the web build uses in place of <charconv>'s, held to the standard
// library's own on this machine: the same text read to the same bits, the same text written.

#include "engine/core/charconv.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Hex of the value's bytes, last byte first, so 1.0f reads 3f800000 on a little-endian machine.
// Comparing this text tells -0 from 0 and lets a NaN equal itself, which == would not do.
template <typename Float>
std::string Bits(Float value) {
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  std::string hex;
  for (int i = static_cast<int>(sizeof value) - 1; i >= 0; --i) {
    // Two hex digits and the terminator.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    hex += pair;
  }
  return hex;
}

/// Reads `text` both ways into a value that starts as 42, and expects the same outcome.
template <typename Float>
void ExpectReadAlike(std::string_view text) {
  SCOPED_TRACE(std::string(text) + (sizeof(Float) == 4 ? " as float" : " as double"));
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars leaves the value alone when it fails, so a reader that stored a zero or an infinity
  // on failure would no longer match the 42.
  Float expected = 42;
  Float read = 42;
  const std::from_chars_result theirs = std::from_chars(first, last, expected);
  const std::from_chars_result ours = FloatFromChars(first, last, read);
  EXPECT_EQ(ours.ec, theirs.ec);
  // Compared as offsets, which print readably on failure. For "12abc" both have to stop at 2.
  EXPECT_EQ(ours.ptr - first, theirs.ptr - first);
  EXPECT_EQ(Bits(read), Bits(expected)) << read << " against " << expected;
}

// The widths have different limits, so a text can be fine for one and not the other: 1e-46 is too
// small for a float but an ordinary double.
void ExpectReadAlikeAsBoth(std::string_view text) {
  ExpectReadAlike<float>(text);
  ExpectReadAlike<double>(text);
}

// Takes the writer as a pointer so both go through the same steps. The text has no terminator and
// ends at result.ptr; a failure becomes "(failed)" so that the buffer is not read.
std::string Written(float value, std::to_chars_result (*write)(char*, char*, float)) {
  char buffer[64];
  const std::to_chars_result result = write(buffer, buffer + sizeof buffer, value);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : "(failed)";
}

// Gives the overloaded std::to_chars one plain signature, so that Written can take its address.
std::to_chars_result StandardToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}

void ExpectWrittenAlike(float value) {
  EXPECT_EQ(Written(value, FloatToChars), Written(value, StandardToChars)) << Bits(value);
}

// Copies the bits unchanged, so any pattern can be made, including NaNs, infinities and
// subnormals.
float FromBits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(FloatChars, ReadsTheTextsFromCharsReadsAndStopsWhereItStops) {
  // Several numbers sit on a rounding edge. 16777217 is 2^24 + 1, a tie between two floats that
  // goes to the even 16777216, though a double holds it exactly; 9007199254740993 is 2^53 + 1, the
  // same tie for a double. Half the smallest float is about 7.006e-46, so 7e-46 falls below it and
  // 7.1e-46 rounds up.
  const std::vector<std::string_view> texts = {
      "0",
      "-0",
      "1",
      "-1.5",
      "0.1",
      "00001",
      ".5",
      "-.5",
      "5.",
      "1e3",
      "1E-3",
      "2.5e+2",
      "1e",
      "1e+",
      "1e-x",
      "1.5e-3x",
      "12abc",
      "0x10",
      "1,5",
      // what from_chars refuses though strtod would take it
      "",
      "+1",
      " 1",
      "-",
      ".",
      "-.",
      "e5",
      "x",
      // special values, in any case, with or without a payload
      "inf",
      "-INF",
      "Infinity",
      "infinit",
      "nan",
      "-nan",
      "NaN(123_abc)",
      "nan(abc",
      "nan()",
      // limits: the largest, just beyond, the smallest, below, and long digit strings
      "3.4028235e38",
      "3.40282357e38",
      "3.4028236e38",
      "1.7976931348623157e308",
      "1e309",
      "1e-38",
      "1e-40",
      "1.4e-45",
      "7e-46",
      "7.1e-46",
      "1e-46",
      "-1e-50",
      "2e-324",
      "5e-324",
      "1e-99999999999999999999",
      "1e99999999999999999999",
      "0e999",
      "0.000e-99999",
      "0.30000001192092895507812500000000000000000000000000001",
      "0.300000011920928955078125",
      "0.3000000119209289550781249999999999999999999",
      "16777217",
      "16777216.9999999999999",
      "33554434",
      "9007199254740993",
  };
  for (const std::string_view text : texts) ExpectReadAlikeAsBoth(text);
}

TEST(FloatChars, ReadsPrintedNumbersAndHalfwayCasesToTheSameBits) {
  // The fixed seed repeats the same numbers on every run with the same library, so a failure can
  // be reproduced.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::uint32_t> anyBits;
  std::uniform_int_distribution<int> precision(0, 20);
  // The longest texts fit: %f of the largest float takes 39 digits, a point, 20 decimals and a
  // sign, and the %.60e below about 67 characters.
  char text[160];
  for (int i = 0; i < 20000; ++i) {
    const float value = FromBits(anyBits(random));
    // About one pattern in 256 is an infinity or a NaN, which has no digits to round.
    if (!std::isfinite(value)) continue;
    const double wide = value;
    // Few digits give text far from the original value, while 20 give more than a float can hold.
    const int digits = precision(random);
    for (const char* format : {"%.*g", "%.*e", "%.*f"}) {
      std::snprintf(text, sizeof text, format, digits, wide);
      ExpectReadAlikeAsBoth(text);
    }
    // Exactly halfway to the next float, and a hair to either side: rounding decides.
    const double halfway = (wide + std::nextafter(value, INFINITY)) / 2;
    // The midpoint of two neighbouring floats fits a double exactly, so this is a true tie. Very
    // small values can have more digits than the 61 printed, and then the text lies just beside
    // it.
    std::snprintf(text, sizeof text, "%.60e", halfway);
    ExpectReadAlikeAsBoth(text);
    // Nine significant digits usually round the midpoint off the tie, to one side or the other.
    std::snprintf(text, sizeof text, "%.8e", halfway);
    ExpectReadAlikeAsBoth(text);
  }
}

TEST(FloatChars, WritesWhatToCharsWritesWithNoFormat) {
  // With no format, to_chars writes the shorter of the plain and exponent forms, and the plain one
  // when they are equally long. So 1e4f gives 10000 but 1e5f gives 1e+05, and the list has values
  // on both sides of such changes.
  std::vector<float> values = {0.0f,
                               -0.0f,
                               1.0f,
                               -1.0f,
                               0.1f,
                               0.3f,
                               1.55f,
                               17.000001f,
                               100.0f,
                               1e4f,
                               1e5f,
                               1e7f,
                               1234567.0f,
                               12345678.0f,
                               16777216.0f,
                               16777218.0f,
                               123456792.0f,
                               1.2345679e11f,
                               1e16f,
                               5e-5f,
                               1e-5f,
                               0.001f,
                               FLT_MIN,
                               FLT_MAX,
                               FLT_TRUE_MIN,
                               std::nextafter(FLT_MIN, 0.0f),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::quiet_NaN()};
  // Powers of two have a narrower gap below them than above; powers of ten end in zeros.
  for (int e = -149; e <= 127; ++e) {
    // The range runs from 2^-149, the smallest subnormal, to 2^127, the largest power of two in a
    // float.
    const float power = std::ldexp(1.0f, e);
    values.insert(values.end(),
                  {power, std::nextafter(power, 0.0f), std::nextafter(power, INFINITY)});
  }
  for (int e = -45; e <= 38; ++e) {
    // Read from text, since repeated multiplying would gather rounding error. 1e-45 still rounds
    // to the smallest subnormal, and 1e38 is the last power of ten below the maximum.
    const float power = std::strtof(("1e" + std::to_string(e)).c_str(), nullptr);
    values.insert(values.end(),
                  {power, std::nextafter(power, 0.0f), std::nextafter(power, INFINITY)});
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> anyBits;
  // Nothing is filtered out here, as to_chars writes infinities and NaNs too.
  for (int i = 0; i < 100000; ++i) values.push_back(FromBits(anyBits(random)));
  for (const float value : values) ExpectWrittenAlike(value);
}

TEST(FloatChars, RefusesABufferThatIsTooShortAsToCharsDoes) {
  char ours[4];
  char theirs[4];
  // The shortest text, 0.125, needs five characters and the buffer has four.
  const std::to_chars_result mine = FloatToChars(ours, ours + sizeof ours, 0.125f);
  const std::to_chars_result standard = std::to_chars(theirs, theirs + sizeof theirs, 0.125f);
  EXPECT_EQ(mine.ec, std::errc::value_too_large);
  EXPECT_EQ(mine.ec, standard.ec);
  // On this error to_chars returns the end of the buffer, so both offsets are 4.
  EXPECT_EQ(mine.ptr - ours, standard.ptr - theirs);
}

}  // namespace
}  // namespace engine
