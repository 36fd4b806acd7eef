#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

/// Turns money amounts into the short texts on every price and balance label (1500 -> "1.5K").
class FormatMoneys {
 public:
  FormatMoneys() = delete;

  /// Suffix i stands for a factor of 1000 to the power i.
  static constexpr std::array<std::string_view, 17> names{"",   "K",  "M",  "B",  "T",  "aa",
                                                          "ab", "ac", "ad", "ae", "af", "ag",
                                                          "ah", "ai", "aj", "ak", "al"};

  /// "0" for nothing or less; whole coins below 1000; one decimal ("." separator) and a suffix
  /// above.
  static std::string FormatMoney(double digit);
};

}  // namespace game
