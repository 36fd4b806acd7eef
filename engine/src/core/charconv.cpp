#include "engine/core/charconv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

/// True when [p, last) starts with `word` (lower case) in any case.
bool StartsWithWord(const char* p, const char* last, std::string_view word) {
  if (static_cast<std::size_t>(last - p) < word.size()) return false;
  for (const char letter : word) {
    if ((*p++ | 0x20) != letter) return false;
  }
  return true;
}

/// The end of "inf", "infinity", "nan" or "nan(letters, digits and _)" at `p`, else `p`.
const char* ScanSpecial(const char* p, const char* last, bool& isNan) {
  if (StartsWithWord(p, last, "infinity")) return p + 8;
  if (StartsWithWord(p, last, "inf")) return p + 3;
  if (!StartsWithWord(p, last, "nan")) return p;
  isNan = true;
  const char* end = p + 3;
  if (end == last || *end != '(') return end;
  const char* close = end + 1;
  while (close < last && IsLetterOrDigit(*close)) ++close;
  return close < last && *close == ')' ? close + 1 : end;
}

/// The end of the decimal number at `p` (digits with a point somewhere, then an exponent if it
/// is whole), else `p`; `nonzero` when a digit before the exponent is not 0.
const char* ScanDecimal(const char* p, const char* last, bool& nonzero) {
  const char* start = p;
  std::size_t digits = 0;
  const auto skipDigits = [&] {
    for (; p < last && IsDigit(*p); ++p, ++digits) nonzero = nonzero || *p != '0';
  };
  skipDigits();
  if (p < last && *p == '.') {
    ++p;
    skipDigits();
  }
  if (digits == 0) return start;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent < last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent < last && IsDigit(*exponent)) {
      while (exponent < last && IsDigit(*exponent)) ++exponent;
      p = exponent;
    }
  }
  return p;
}

float ReadC(const char* text, float) { return std::strtof(text, nullptr); }
double ReadC(const char* text, double) { return std::strtod(text, nullptr); }

template <typename Float>
std::from_chars_result ReadFloat(const char* first, const char* last, Float& value) {
  const bool negative = first < last && *first == '-';
  const char* p = negative ? first + 1 : first;
  bool isNan = false;
  if (const char* end = ScanSpecial(p, last, isNan); end != p) {
    const Float magnitude =
        isNan ? std::numeric_limits<Float>::quiet_NaN() : std::numeric_limits<Float>::infinity();
    value = negative ? -magnitude : magnitude;
    return {end, std::errc()};
  }
  bool nonzero = false;
  const char* end = ScanDecimal(p, last, nonzero);
  if (end == p) return {first, std::errc::invalid_argument};
  // The C library reads up to a terminating zero, and sets errno, which from_chars leaves alone.
  const std::string text(first, end);
  const int savedErrno = errno;
  const Float read = ReadC(text.c_str(), Float{});
  errno = savedErrno;
  if (std::isinf(read) || (read == 0 && nonzero)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

/// A positive decimal: digits (the first not 0) times ten to `exponent` minus their count less 1.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

/// The exact value of a positive finite float: every one has at most 112 significant digits.
Decimal ExactDecimal(float value) {
  char text[160];
  std::snprintf(text, sizeof text, "%.119e", static_cast<double>(value));
  const char* fraction = text + 2;  // after "d."
  const char* e = std::strchr(fraction, 'e');
  Decimal exact;
  exact.digits = text[0] + std::string(fraction, e);
  exact.exponent = std::atoi(e + 1);
  return exact;
}

std::string Scientific(const Decimal& decimal) {
  std::string text = decimal.digits.substr(0, 1);
  if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
  const int magnitude = std::abs(decimal.exponent);
  text += decimal.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

bool ReadsBackAs(const Decimal& decimal, float value) {
  return std::strtof(Scientific(decimal).c_str(), nullptr) == value;
}

/// The first `length` digits of `exact` plus one in the last.
Decimal RoundedUp(const Decimal& exact, std::size_t length) {
  Decimal up{exact.digits.substr(0, length), exact.exponent};
  std::size_t at = length;
  while (at > 0 && up.digits[at - 1] == '9') up.digits[--at] = '0';
  if (at == 0) return {"1", exact.exponent + 1};  // 9.99 became 10.0
  ++up.digits[at - 1];
  up.digits.erase(up.digits.find_last_not_of('0') + 1);
  return up;
}

/// True when the digits of `exact` after the first `length` are worth more than half of one.
bool NearerUp(const Decimal& exact, std::size_t length) {
  const char next = length < exact.digits.size() ? exact.digits[length] : '0';
  if (next != '5') return next > '5';
  if (exact.digits.find_first_not_of('0', length + 1) != std::string::npos) return true;
  return (exact.digits[length - 1] - '0') % 2 == 1;  // halfway: to the even digit
}

/// The fewest digits that read back as `value` (positive, finite), the nearest when two do.
Decimal Shortest(float value) {
  const Decimal exact = ExactDecimal(value);
  for (std::size_t length = 1;; ++length) {
    Decimal down{exact.digits.substr(0, length), exact.exponent};
    Decimal up = RoundedUp(exact, length);
    const bool downReads = ReadsBackAs(down, value);
    const bool upReads = ReadsBackAs(up, value);
    if (downReads && upReads) return NearerUp(exact, length) ? up : down;
    if (downReads) return down;
    if (upReads) return up;
  }
}

/// Fixed notation, as printf's %f would write `decimal`; whole numbers as their exact value.
std::string Fixed(const Decimal& decimal, float value) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= count - 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  if (decimal.exponent >= 0) {
    return decimal.digits.substr(0, decimal.exponent + 1) + "." +
           decimal.digits.substr(decimal.exponent + 1);
  }
  return "0." + std::string(-decimal.exponent - 1, '0') + decimal.digits;
}

std::string ShortestText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const float magnitude = std::fabs(value);
  const Decimal shortest = Shortest(magnitude);
  const std::string fixed = Fixed(shortest, magnitude);
  const std::string scientific = Scientific(shortest);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return ReadFloat(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return ReadFloat(first, last, value);
}

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  const std::string text = ShortestText(value);
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

std::string FloatText(float value) {
  char buffer[32];
  const auto [end, error] = chars::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace engine
