#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/preference_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// The desktop save: one SQLite file in WAL mode, written by a thread of its own so that a frame
/// only queues its changes. Whatever the frames queue while a transaction runs is merged and
/// written as the next transaction: frames may share a transaction but are never split. A
/// transaction that fails (disk full, I/O error) rolls back and stays queued under the newer
/// frames; it is tried again with the next `Write` or `Flush`.
///
/// A file that is not a save (not SQLite, damaged, someone else's tables) is renamed aside to
/// `<file>.damaged-<UTC yyyymmdd-hhmmss>` with its -wal, -shm and -journal, and the game starts
/// from an empty save. A file that cannot be opened at all leaves the game running from memory.
class SqlitePreferenceBackend final : public engine::PreferenceBackend {
 public:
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

  /// Lets tests and tools learn that a write is on disk. Set it before `Open`.
  void SetOnCommitted(CommittedHook hook);

  /// False when the file could not be opened and nothing is being saved.
  bool onDisk() const { return db_ != nullptr; }

 private:
  enum class OpenResult { kOpened, kDamaged, kUnavailable };
  /// What the writer met, for the main thread to log.
  struct Report {
    bool startedFailing = false;
    bool recovered = false;
    std::string failure;
    std::string checkpointFailure;
  };

  OpenResult OpenFile(std::string& reason);
  bool Prepare(std::string& reason);
  void CloseFile();
  /// Renames the damaged save and its companions to a free `.damaged-` name; that name, or
  /// empty with `error` set.
  std::filesystem::path SetAside(std::string& error) const;
  engine::PreferenceMap LoadAll();

  void RunWriter();
  bool WriteTransaction(const engine::PreferenceBatch& batch, std::string& error);
  bool Checkpoint(std::string& error);
  /// Call with `mutex_` held.
  Report TakeReport();
  void Log(const Report& report) const;

  std::filesystem::path file_;
  engine::Log* log_ = nullptr;
  CommittedHook onCommitted_;

  // Used by `Open` and the destructor on the main thread, by the writer thread in between.
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* checkpoint_ = nullptr;
  std::thread writer_;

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
  std::uint64_t failureStreaks_ = 0;  // times saving went from working to failing
  std::string failure_;
  std::string checkpointFailure_;

  // Main thread only: what has been logged.
  std::uint64_t reportedStreaks_ = 0;
  bool reportedFailing_ = false;
};

}  // namespace platform
