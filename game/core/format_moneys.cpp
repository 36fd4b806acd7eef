#include "game/core/format_moneys.h"

#include <cmath>
#include <cstdio>

namespace game {
namespace {

/// A whole number of any size, without a sign or exponent.
std::string Whole(double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", value);
  return buffer;
}

}  // namespace

std::string FormatMoneys::FormatMoney(double digit) {
  // The negated test also turns NaN (a damaged balance) into "0".
  if (!(digit > 0.0)) return "0";
  if (std::isinf(digit)) return "0";
  if (digit < 1000.0) {
    const double whole = std::round(digit);  // halves away from zero
    // The "#" pattern prints no digit at all for a value that rounds to 0.
    return whole == 0.0 ? std::string() : Whole(whole);
  }
  std::size_t i = 0;
  while (i + 1 < names.size() && digit >= 1000.0) {
    digit /= 1000.0;
    ++i;
  }
  const double tenths = std::round(digit * 10.0);
  const double whole = std::floor(tenths / 10.0);
  const int decimal = static_cast<int>(tenths - whole * 10.0);
  std::string text = Whole(whole);
  if (decimal != 0) {
    text += '.';
    text += static_cast<char>('0' + decimal);
  }
  text += names[i];
  return text;
}

}  // namespace game
