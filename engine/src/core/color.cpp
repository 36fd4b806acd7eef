/*
 * Reads six or eight hex digits, without a leading '#', into a colour with channels from 0 to 1. A
 * wrong length or a character that is not a hex digit gives no colour at all.
 */
#include "engine/core/color.h"

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> ParseHexColor(std::string_view digits, float alpha) {
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  // The alpha argument survives only with six digits; a fourth pair overwrites it.
  float channels[4] = {1, 1, 1, alpha};
  for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
    const int high = HexDigit(digits[i * 2]);
    const int low = HexDigit(digits[i * 2 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "80" is 8 * 16 + 0 = 128, which becomes about 0.502.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
