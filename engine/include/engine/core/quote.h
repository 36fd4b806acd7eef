#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The most of a quoted text that an answer or a log line shows.
constexpr std::size_t kMaximumQuotedBytes = 80;

/// `text` in single quotes for an answer or a log line; past `kMaximumQuotedBytes` cut (never
/// inside a UTF-8 character), with "..." and its length, so that a 100 MB word or key is not
/// echoed back whole.
std::string Quote(std::string_view text);

}  // namespace engine
