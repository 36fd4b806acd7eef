#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/prefs/preference_backend.h"
#include "platform/native/save_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// The desktop save: one SQLite file in WAL mode, written by a thread of its own so that a frame
/// only queues its changes. Whatever the frames queue while a transaction runs is merged and
/// written as the next transaction: frames may share a transaction but are never split. A
/// transaction that fails (disk full, I/O error) rolls back and stays queued under the newer
/// frames; it is tried again with the next `Write` or `Flush`. Saving counts as working again once
/// a whole `kSyncInterval` has gone by without a failure.
///
/// A failed transaction also closes the connection, which is opened afresh for the next try:
/// whatever the connection kept from the failure (a file it could only open read-only, a log it
/// could not grow) goes with it, so saving works again by itself once the cause has gone. A
/// file-size limit fails a write like a full disk does instead of killing the game.
///
/// Commits are not synced one by one (a power cut may lose them, a killed game does not): the
/// log is synced and checkpointed into the file `kSyncInterval` after the first unsynced commit,
/// and by `Flush`.
///
/// A file that is not a save (not SQLite, damaged, someone else's tables) is renamed aside to
/// `<file>.damaged-<UTC yyyymmdd-hhmmss>` with its -wal, -shm and -journal, and the game starts
/// from an empty save. A file that cannot be opened at all, or that another copy of the game
/// holds (`SaveLock`), leaves the game running from memory.
class SqlitePreferenceBackend final : public engine::PreferenceBackend {
 public:
  using Clock = std::chrono::steady_clock;
  /// At most this much play is lost to a power cut: two fsyncs (log and file) every two seconds
  /// while the game earns cost a phone nothing, where syncing every frame (synchronous=FULL)
  /// would be sixty a second.
  static constexpr Clock::duration kSyncInterval = std::chrono::seconds(2);

  /// Runs on the writer thread after each transaction has committed, with everything that
  /// transaction wrote. It must not call into the backend; it delays the next transaction.
  using CommittedHook = std::function<void(const engine::PreferenceBatch& committed)>;

  /// `file` is the save, e.g. `save.db`; missing parent folders are created by `Open`.
  explicit SqlitePreferenceBackend(std::filesystem::path file);
  /// Flushes, then stops the writer thread.
  ~SqlitePreferenceBackend() override;
  SqlitePreferenceBackend(const SqlitePreferenceBackend&) = delete;
  SqlitePreferenceBackend& operator=(const SqlitePreferenceBackend&) = delete;

  engine::PreferenceMap Open(engine::Log& log) override;
  /// Queues `batch` and wakes the writer; never waits for the disk. Logs, on this thread, what
  /// the writer has met since the last call: saving started failing, or works again.
  void Write(engine::PreferenceBatch batch) override;
  /// Waits until the writer has tried everything queued, then checkpoints the WAL into the file.
  void Flush() override;
  /// Waits until the writer has tried everything queued; `synced` trails `committed` by at most
  /// `kSyncInterval`.

  engine::PreferenceProgress WaitCommitted() override;
  bool keepsAcrossRuns() const override { return writer_.joinable(); }

  /// Lets tests and tools learn that a write is on disk. Set it before `Open`.
  void SetOnCommitted(CommittedHook hook);
  /// For tests that cut the power many times a second. Set it before `Open`.
  void SetSyncInterval(Clock::duration interval);

 private:
  enum class OpenResult { kOpened, kDamaged, kUnavailable };
  /// What the writer met, for the main thread to log.
  struct Report {
    bool startedFailing = false;
    bool recovered = false;
    std::string failure;
    std::string checkpointFailure;
  };

  /// Logs `why` and that the game plays on from memory.
  void PlayFromMemory(const std::string& why) const;
  /// Makes the save's folder and takes its lock: how the lock went, or null (logged) when the
  /// game must play from memory.
  std::optional<SaveLock::Result> PrepareFile(std::string& lockError);
  /// Opens the save, first setting a damaged one aside for an empty one; a save that cannot be
  /// written now is read alone. Whether it can be written, or null (logged) when it cannot be
  /// opened at all.
  std::optional<bool> OpenForPlay(std::string& journalMode);
  void StartWriter();
  bool CreateFolder(std::string& reason) const;
  /// `readOnly` only loads: for a save that cannot be written now.
  OpenResult OpenFile(std::string& reason, std::string& journalMode, bool readOnly = false);
  /// Opens the connection and sets it up as `OpenFile` left the file; the writer's way back
  /// after a failure.
  bool Reconnect(std::string& reason);
  bool Connect(std::string& reason, bool readOnly);
  bool SetUp(bool createTable, std::string& reason, std::string& journalMode);
  bool Prepare(std::string& reason);
  void CloseFile();
  /// Renames the damaged save and its companions to a free `.damaged-` name; that name, or
  /// empty with `error` set.
  std::filesystem::path SetAside(std::string& error) const;
  engine::PreferenceMap LoadAll();

  /// Waits until the writer has tried every request so far (and checkpointed, if asked).
  engine::PreferenceProgress Settle(bool checkpoint);
  void RunWriter();
  /// Writes `batch` as one transaction, connecting first after a failure.
  bool Store(const engine::PreferenceBatch& batch, std::string& error);
  bool WriteTransaction(const engine::PreferenceBatch& batch, std::string& error);
  /// Syncs the log and copies it into the file; false with `error` set when not all of it is.
  bool Checkpoint(int mode, std::string& error);
  /// SQLite's message, with the save's files that cannot be written where that is the cause.
  std::string Describe(int code, const std::string& message) const;
  /// Call with `mutex_` held.
  Report TakeReport();
  void Log(const Report& report) const;

  std::filesystem::path file_;
  engine::Log* log_ = nullptr;
  CommittedHook onCommitted_;
  Clock::duration syncInterval_ = kSyncInterval;
  SaveLock lock_;

  // Used by `Open` and the destructor on the main thread, by the writer thread in between.
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::thread writer_;
  // Writer thread only.
  bool unsynced_ = false;  // a commit since the last complete checkpoint
  Clock::time_point syncDue_;

  std::mutex mutex_;
  std::condition_variable wake_;     // main thread -> writer: something to do
  std::condition_variable settled_;  // writer -> main thread: a request has been tried
  // Guarded by `mutex_`.
  engine::PreferenceBatch queued_;  // not yet written; a failed batch lies under newer frames
  std::uint64_t requested_ = 0;     // bumped by every Write and Flush
  std::uint64_t tried_ = 0;         // the last request the writer has finished trying
  bool checkpointWanted_ = false;
  bool stopping_ = false;
  bool failing_ = false;
  Clock::time_point lastFailure_;
  std::uint64_t failureStreaks_ = 0;  // times saving went from working to failing
  std::string failure_;
  std::string checkpointFailure_;
  engine::PreferenceProgress progress_;

  // Main thread only: what has been logged.
  std::uint64_t reportedStreaks_ = 0;
  bool reportedFailing_ = false;
};

}  // namespace platform
