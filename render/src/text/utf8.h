#pragma once

#include <cstddef>
#include <string_view>

namespace render {

/// What a byte sequence that is not UTF-8 decodes to.
inline constexpr char32_t kReplacementCodePoint = 0xFFFD;

/// Decodes the code point starting at `text[pos]` (pos must be inside `text`) and moves `pos`
/// past it. An overlong, surrogate, out-of-range or cut-off sequence decodes to one
/// kReplacementCodePoint and `pos` skips only its readable prefix, so decoding resumes at the
/// next byte that could start a character. Never reads past the end of `text`.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace render
