/*
 * Moves event lines from the game's thread to a writer thread, which appends them to a file in
 * batches. `Deliver` queues under the mutex; `Write` takes the whole queue and does the file work
 * unlocked, so a slow disk does not hold up `Deliver`. One condition variable serves both the
 * writer and `Flush`, hence `notify_all` throughout.
 */
#include "platform/native/file_analytics_client.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "engine/core/log.h"

namespace platform {

FileAnalyticsClient::FileAnalyticsClient(std::filesystem::path file)
    : file_(std::move(file)), writer_([this] { Write(); }) {}

FileAnalyticsClient::~FileAnalyticsClient() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the writer cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void FileAnalyticsClient::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return done_ == handedOver_; });
}

void FileAnalyticsClient::Deliver(const engine::AnalyticsEvent& event, engine::Log& log) {
  std::optional<std::string> failure;
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(engine::ToJsonLine(event));
    ++handedOver_;
    if (failure_ && !failureLogged_) {
      // The moved-from optional still counts as set; this flag keeps it from being logged again.
      failureLogged_ = true;
      failure = std::move(failure_);
    }
  }
  changed_.notify_all();
  if (failure) {
    log.Warning("analytics events cannot be written to '" + file_.string() + "' (" + *failure +
                "); the game plays on without them");
  }
}

void FileAnalyticsClient::Write() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    if (queued_.empty()) return;  // stopping, with nothing left to write
    std::vector<std::string> lines = std::exchange(queued_, {});
    lock.unlock();
    std::optional<std::string> failure = Append(lines);
    lock.lock();
    if (failure && !failure_ && !failureLogged_) failure_ = std::move(failure);
    // Failed lines count too, or `Flush` would wait forever.
    done_ += lines.size();
    changed_.notify_all();
  }
}

std::optional<std::string> FileAnalyticsClient::Append(const std::vector<std::string>& lines) {
  std::error_code code;
  // The error code is not examined: if the folder is missing, the open below fails and gives the
  // cause.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), code);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out) return std::strerror(errno);
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Pushes buffered text out now, so a failed write shows in the check below.
  out.flush();
  if (!out) return std::strerror(errno);
  return std::nullopt;
}

}  // namespace platform
