/*
 * Hands each log line to a sink, or to stderr when no sink is set, and also stores it while
 * capture is on. Contains searches only those stored lines.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::kInfo:
      return "";
    case Log::Level::kWarning:
      return "warning: ";
    case Log::Level::kError:
      return "error: ";
  }
  return "";
}
}  // namespace

void Log::Write(Level level, std::string_view text) {
  if (capture_) lines_.push_back({level, std::string(text)});
  if (sink_) {
    // The sink gets the level and the bare text; the prefix is added for stderr only.
    sink_(level, text);
    return;
  }
  // A string_view need not end in a zero, so the length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

bool Log::Contains(std::string_view part) const {
  for (const Line& line : lines_) {
    if (line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
