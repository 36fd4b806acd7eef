/*
 * Checks an application identifier part by part and builds a store address from it only when the
 * whole of it passes.
 */
#include "game/progression/store_page.h"

namespace game {
namespace {

bool IsStoreIdentifierLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsStoreIdentifierPart(std::string_view part) {
  if (part.empty() || !IsStoreIdentifierLetter(part.front())) return false;
  for (const char c : part) {
    if (!IsStoreIdentifierLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

}  // namespace

bool IsStoreIdentifier(std::string_view identifier) {
  // Longer than any store accepts; also keeps a hostile value out of the log.
  constexpr std::size_t kMaxIdentifierLength = 150;
  if (identifier.size() > kMaxIdentifierLength) return false;
  int parts = 0;
  for (std::size_t start = 0;; ++parts) {
    const std::size_t dot = identifier.find('.', start);
    // Without a further dot the length is larger than what is left, and substr cuts it to the end.
    // A trailing dot leaves an empty part, which is refused.
    if (!IsStoreIdentifierPart(identifier.substr(start, dot - start))) return false;
    // The count does not yet include this last part: "a.b" arrives with 1 and passes, "abc" with 0
    // and fails.
    if (dot == std::string_view::npos) return parts + 1 >= 2;
    start = dot + 1;
  }
}

std::optional<std::string> StorePageAddress(std::string_view identifier) {
  if (!IsStoreIdentifier(identifier)) return std::nullopt;
  return std::string(kStorePagePrefix) + std::string(identifier);
}

}  // namespace game
