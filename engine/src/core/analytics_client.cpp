/*
 * Formats analytics events as single-line JSON and keeps the latest kRecentEvents of them in a
 * ring. Send delivers an event before storing it, and recent() works out the ring's order from
 * next_ and count_.
 */
#include "engine/core/analytics_client.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

std::string ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["name"] = event.name;
  line["value"] = event.value;
  line["time"] = event.time;
  // The replace handler swaps invalid UTF-8 for a replacement character; the default handler would
  // throw.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsClient::Send(AnalyticsEvent event, Log& log) {
  Deliver(event, log);
  recent_[next_] = std::move(event);
  next_ = (next_ + 1) % kRecentEvents;
  if (count_ < kRecentEvents) ++count_;
}

std::vector<AnalyticsEvent> AnalyticsClient::recent() const {
  std::vector<AnalyticsEvent> events;
  events.reserve(count_);
  // Adding kRecentEvents first keeps the unsigned subtraction from wrapping. In a ring of 8, next_
  // 2 and count_ 8 give slot 2, while next_ 2 and count_ 2 give slot 0.
  const std::size_t oldest = (next_ + kRecentEvents - count_) % kRecentEvents;
  for (std::size_t i = 0; i < count_; ++i) events.push_back(recent_[(oldest + i) % kRecentEvents]);
  return events;
}

}  // namespace engine
