#include "text/utf8.h"

namespace render {

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;

  // The continuation bytes that may follow; the first one is narrowed to rule out overlong
  // forms, surrogates (U+D800..U+DFFF) and code points above U+10FFFF.
  int continuations = 0;
  char32_t codePoint = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementCodePoint;
  }

  for (; continuations > 0; --continuations) {
    if (pos >= text.size()) return kReplacementCodePoint;
    const auto next = static_cast<unsigned char>(text[pos]);
    if (next < low || next > high) return kReplacementCodePoint;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
    low = 0x80;
    high = 0xBF;
    ++pos;
  }
  return codePoint;
}

}  // namespace render
