#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The diagnostic log. Lines go to standard error unless a sink is set; tests capture them.
class Log {
 public:
  enum class Level { kInfo, kWarning, kError };
  struct Line {
    Level level;
    std::string text;
  };
  using Sink = std::function<void(Level, std::string_view)>;

  void Info(std::string_view text) { Write(Level::kInfo, text); }
  void Warning(std::string_view text) { Write(Level::kWarning, text); }
  void Error(std::string_view text) { Write(Level::kError, text); }
  void Write(Level level, std::string_view text);

  /// Replaces where lines go; an empty sink restores standard error.
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  /// Also keeps every line in `lines()`, for tests. Off by default.
  void SetCapture(bool capture) { capture_ = capture; }
  const std::vector<Line>& lines() const { return lines_; }
  /// True if a captured line contains `part`.
  bool Contains(std::string_view part) const;

 private:
  Sink sink_;
  bool capture_ = false;
  std::vector<Line> lines_;
};

}  // namespace engine
