#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

/// One design event: a name, a number and the game time it was sent at.
struct AnalyticsEvent {
  std::string name;
  double value = 0.0;
  /// Seconds of game time since the world began.
  double time = 0.0;
};

/// `event` as one line of JSON (no newline): {"name":...,"value":...,"time":...}. Bytes of the
/// name that are not UTF-8 are replaced, so the line always parses.
std::string ToJsonLine(const AnalyticsEvent& event);

/// Where design events go. Every client keeps the most recent ones in memory, for the console;
/// a client that also sends them somewhere does so in `Deliver`, which must not block a frame.
class AnalyticsClient {
 public:
  /// Events `recent()` keeps; older ones are dropped.
  static constexpr std::size_t kRecentEvents = 256;

  virtual ~AnalyticsClient() = default;

  /// Keeps `event` and delivers it; a failure to deliver is reported on `log`.
  void Send(AnalyticsEvent event, Log& log);
  /// The events kept, oldest first, at most `kRecentEvents`.
  std::vector<AnalyticsEvent> recent() const;

 protected:
  virtual void Deliver(const AnalyticsEvent& event, Log& log) = 0;

 private:
  std::array<AnalyticsEvent, kRecentEvents> recent_;
  std::size_t next_ = 0;  // the slot the next event goes in, the oldest once all are used
  std::size_t count_ = 0;
};

/// Keeps the events in memory only: headless, in tests and where nothing is kept between runs.
class MemoryAnalyticsClient final : public AnalyticsClient {
 protected:
  void Deliver(const AnalyticsEvent&, Log&) override {}
};

}  // namespace engine
