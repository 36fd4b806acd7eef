#include "engine/core/quote.h"

namespace engine {
namespace {

/// The start of `text`, at most `bytes` long, not ending inside a UTF-8 character.
std::string_view Prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; };
  while (bytes > 0 && continues(text[bytes])) --bytes;
  return text.substr(0, bytes);
}

}  // namespace

std::string Quote(std::string_view text) {
  const std::string_view shown = Prefix(text, kMaximumQuotedBytes);
  std::string quoted = "'" + std::string(shown);
  if (shown.size() == text.size()) return quoted + "'";
  return quoted + "...' (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
