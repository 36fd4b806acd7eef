#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// A colour with straight alpha, each channel in [0, 1].
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
};

/// The colour that "rrggbb" or "rrggbbaa" (hex digits, no '#') names, with `alpha` when the
/// digits give none; nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view digits, float alpha = 1.0f);

}  // namespace engine
