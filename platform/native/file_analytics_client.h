#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/analytics_client.h"

namespace platform {

/// Appends each design event as one JSON line to a file (`analytics.jsonl` beside the save).
/// A thread of its own writes, so a frame only hands the line over. A file that cannot be opened
/// or written logs one line, at the next event after the failure, and the game plays on; later
/// events are still offered to the file, in case the cause goes away.
class FileAnalyticsClient final : public engine::AnalyticsClient {
 public:
  explicit FileAnalyticsClient(std::filesystem::path file);
  /// Writes what is still queued, then stops the writer.
  ~FileAnalyticsClient() override;
  FileAnalyticsClient(const FileAnalyticsClient&) = delete;
  FileAnalyticsClient& operator=(const FileAnalyticsClient&) = delete;

  /// Waits until every event handed over so far has been written or has failed.
  void Flush();

 protected:
  void Deliver(const engine::AnalyticsEvent& event, engine::Log& log) override;

 private:
  void Write();
  /// Appends `lines` to the file; the cause if that failed.
  std::optional<std::string> Append(const std::vector<std::string>& lines);

  const std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> queued_;     // lines not yet taken by the writer
  std::uint64_t handedOver_ = 0;        // lines ever queued
  std::uint64_t done_ = 0;              // lines the writer has finished with
  std::optional<std::string> failure_;  // the first failure, until it is logged
  bool failureLogged_ = false;
  bool stopping_ = false;
  std::thread writer_;  // last: it starts once everything above exists
};

}  // namespace platform
