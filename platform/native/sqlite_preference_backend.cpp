#include "platform/native/sqlite_preference_backend.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace platform {

namespace {

// Compared word for word with what a file holds: anything else in the file means it is not a save.
constexpr char kCreateTable[] =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID";
/// `kCreateTable` for a file that may hold the table already; SQLite keeps the same text.
std::string CreateTableIfMissing() {
  constexpr std::string_view kCreate = "CREATE TABLE";
  return std::string(kCreateTable).insert(kCreate.size(), " IF NOT EXISTS");
}
// Values of the `type` column. Saves on disk hold them: never renumber.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
// Another copy of the game holding the file: wait this long, then count it as a failed write.
constexpr int kBusyTimeoutMs = 250;
// A save full of unreadable rows should not bury the log.
constexpr int kMaxSkippedLines = 5;
// Files SQLite keeps beside the save; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
// Names tried for a damaged file within one second before giving up.
constexpr int kMaxAsideNames = 1000;

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return stamp;
}

/// `text` fit for one log line: SQLite's integrity reports run over many.
std::string OneLine(std::string text) {
  constexpr size_t kMaxLength = 200;
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "; ");
  return text;
}

/// A one-off statement, finalized when it goes out of scope.
class Query {
 public:
  Query(sqlite3* db, const char* sql) {
    prepared_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  /// SQLITE_ROW, SQLITE_DONE or the error, whether it came from preparing or stepping.
  int Step() {
    if (prepared_ != SQLITE_OK) return prepared_;
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_DONE;
  }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  sqlite3_stmt* stmt() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepared_ = SQLITE_OK;
};

/// The row's value, or nothing when it is not a value this game stores.
std::optional<engine::PreferenceValue> ReadValue(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
  const int storage = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case kTypeInt: {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return static_cast<std::int32_t>(value);
    }
    case kTypeFloat: {
      // SQLite has no NaN: binding one stores NULL.
      if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
      const double value = sqlite3_column_double(row, 2);
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
      }
      return static_cast<float>(value);
    }
    default:
      return std::nullopt;
  }
}

/// A write past a file-size limit (ulimit -f) raises SIGXFSZ, which kills by default; ignored,
/// the write fails with EFBIG and SQLite reports it like a full disk. A handler someone else
/// installed is left alone.
void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    signal(SIGXFSZ, SIG_IGN);
  }
}

/// Whether this process may write `path`; a missing file counts as writable.
bool Writable(const std::filesystem::path& path) {
  return access(path.c_str(), W_OK) == 0 || errno == ENOENT;
}

/// Steps a reused statement once and resets it: SQLITE_OK, or the failure's extended code with
/// `error` set.
int StepOnce(sqlite3* db, sqlite3_stmt* stmt, std::string& error) {
  const int rc = sqlite3_step(stmt);
  int code = SQLITE_OK;
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    code = sqlite3_extended_errcode(db);
    error = sqlite3_errmsg(db);
  }
  sqlite3_reset(stmt);
  return code;
}

}  // namespace

SqlitePreferenceBackend::SqlitePreferenceBackend(std::filesystem::path file)
    : file_(std::move(file)) {}

SqlitePreferenceBackend::~SqlitePreferenceBackend() {
  if (writer_.joinable()) {
    Flush();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    if (!queued_.empty()) {
      log_->Error("save file " + file_.string() +
                  ": the game closes with changes that could not be saved; they are lost");
    }
  }
  CloseFile();
}

void SqlitePreferenceBackend::SetOnCommitted(CommittedHook hook) {
  assert(!log_ && "SetOnCommitted must be called before Open");
  onCommitted_ = std::move(hook);
}

void SqlitePreferenceBackend::SetSyncInterval(Clock::duration interval) {
  assert(!log_ && "SetSyncInterval must be called before Open");
  syncInterval_ = interval;
}

// ---------------------------------------------------------------------------------------------
// Opening

engine::PreferenceMap SqlitePreferenceBackend::Open(engine::Log& log) {
  assert(!log_ && "SqlitePreferenceBackend::Open is called once");
  log_ = &log;
  IgnoreFileSizeSignal();
  std::string lockError;
  const std::optional<SaveLock::Result> locked = PrepareFile(lockError);
  if (!locked) return {};
  std::string journalMode;
  const std::optional<bool> writable = OpenForPlay(journalMode);
  if (!writable) return {};
  if (*locked == SaveLock::Result::kUnavailable) {
    log.Warning("save file " + file_.string() + " cannot be locked (" + lockError +
                "); another copy of the game could write it at the same time");
  }
  if (journalMode != "wal") {
    log.Warning("save file " + file_.string() + " cannot use a write-ahead log (journal mode " +
                journalMode + "); saving will be slower");
  }
  engine::PreferenceMap values = LoadAll();
  if (!*writable) CloseFile();
  StartWriter();
  return values;
}

void SqlitePreferenceBackend::PlayFromMemory(const std::string& why) const {
  log_->Error(why + "; the game goes on from memory and nothing will be saved");
}

std::optional<SaveLock::Result> SqlitePreferenceBackend::PrepareFile(std::string& lockError) {
  std::string reason;
  if (!CreateFolder(reason)) {
    PlayFromMemory("cannot open save file " + file_.string() + " (" + reason + ")");
    return std::nullopt;
  }
  const SaveLock::Result locked = lock_.Acquire(file_, lockError);
  if (locked == SaveLock::Result::kTaken) {
    log_->Error("save file " + file_.string() + " is in use by another copy of the game (" +
                SaveLock::PathFor(file_).string() +
                " is locked); this copy plays from memory and saves nothing");
    return std::nullopt;
  }
  return locked;
}

std::optional<bool> SqlitePreferenceBackend::OpenForPlay(std::string& journalMode) {
  std::string reason;
  OpenResult result = OpenFile(reason, journalMode);
  if (result == OpenResult::kDamaged) {
    CloseFile();
    std::string error;
    const std::filesystem::path aside = SetAside(error);
    if (aside.empty()) {
      PlayFromMemory("save file " + file_.string() + " is damaged (" + reason +
                     ") and could not be moved aside (" + error + ")");
      return std::nullopt;
    }
    log_->Error("save file " + file_.string() + " is damaged (" + reason + "); moved it to " +
                aside.string() + " and starting from an empty save");
    result = OpenFile(reason, journalMode);
  }
  if (result == OpenResult::kOpened) return true;
  CloseFile();
  // A save that can be read but not written now (read-only, over a limit) plays on from what
  // it holds; the writer's tries say why they fail, and succeed once the cause has gone.
  std::string ignored;
  if (result == OpenResult::kDamaged ||
      OpenFile(ignored, journalMode, /*readOnly=*/true) != OpenResult::kOpened) {
    CloseFile();
    PlayFromMemory("cannot open save file " + file_.string() + " (" + reason + ")");
    return std::nullopt;
  }
  return false;
}

void SqlitePreferenceBackend::StartWriter() {
  try {
    writer_ = std::thread([this] { RunWriter(); });
  } catch (const std::system_error& e) {
    CloseFile();
    PlayFromMemory("cannot start saving to " + file_.string() + " (" + e.what() + ")");
  }
}

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::OpenFile(std::string& reason,
                                                                      std::string& journalMode,
                                                                      bool readOnly) {
  if (!Connect(reason, readOnly)) return OpenResult::kUnavailable;
  // Until the file is known to be a save nothing may write to it, not even the checkpoint that
  // closing would run: a damaged file is set aside byte for byte.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const auto failed = [&](int code) {
    reason = Describe(code, sqlite3_errmsg(db_));
    return IsDamage(code) ? OpenResult::kDamaged : OpenResult::kUnavailable;
  };

  // Each query is finished before the next: a statement left open holds a read transaction.
  int rc;
  {
    Query check(db_, "PRAGMA quick_check");
    rc = check.Step();
    if (rc != SQLITE_ROW) return failed(rc);
    if (const std::string verdict = check.Text(0); verdict != "ok") {
      reason = "it fails its integrity check: " + OneLine(verdict);
      return OpenResult::kDamaged;
    }
  }
  int objects = 0;
  {
    Query schema(db_, "SELECT name, sql FROM sqlite_schema");
    bool ours = false;
    while ((rc = schema.Step()) == SQLITE_ROW) {
      ++objects;
      ours = ours || (schema.Text(0) == "prefs" && schema.Text(1) == kCreateTable);
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (objects > 1 || (objects == 1 && !ours)) {
      reason = "its tables are not a save's";
      return OpenResult::kDamaged;
    }
  }
  if (readOnly) {
    journalMode = "wal";  // not asked: it would need to write
    return OpenResult::kOpened;
  }
  if (!SetUp(objects == 0, reason, journalMode)) return failed(sqlite3_extended_errcode(db_));
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Prepare(reason) ? OpenResult::kOpened : OpenResult::kUnavailable;
}

bool SqlitePreferenceBackend::CreateFolder(std::string& reason) const {
  if (!file_.has_parent_path()) return true;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) reason = "cannot create its folder: " + ec.message();
  return !ec;
}

bool SqlitePreferenceBackend::Reconnect(std::string& reason) {
  if (!Connect(reason, /*readOnly=*/false)) return false;
  std::string journalMode;
  // A save first opened read-only may not have its table yet.
  if (SetUp(/*createTable=*/true, reason, journalMode) && Prepare(reason)) return true;
  reason = Describe(sqlite3_extended_errcode(db_), reason);
  CloseFile();
  return false;
}

bool SqlitePreferenceBackend::Connect(std::string& reason, bool readOnly) {
  const int access = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int opened = sqlite3_open_v2(file_.c_str(), &db_,
                                     access | SQLITE_OPEN_NOMUTEX,  // one thread at a time uses it
                                     nullptr);
  if (opened != SQLITE_OK) {
    reason = Describe(opened, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened));
    CloseFile();
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // One copy of the game owns the save (SaveLock), so the log's index lives in this process's
  // memory rather than in a -shm file: one file fewer to create, grow or find read-only. It must
  // come before the first read.
  if (!readOnly &&
      sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(db_);
    CloseFile();
    return false;
  }
  return true;
}

bool SqlitePreferenceBackend::SetUp(bool createTable, std::string& reason,
                                    std::string& journalMode) {
  {
    Query journal(db_, "PRAGMA journal_mode=WAL");
    if (journal.Step() != SQLITE_ROW) {
      reason = sqlite3_errmsg(db_);
      return false;
    }
    journalMode = journal.Text(0);
  }
  // WAL with NORMAL survives the game crashing at any moment; commits are synced by the writer's
  // checkpoints (see kSyncInterval). Debian's SQLite defaults to FULL, which syncs every frame.
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      (createTable &&
       sqlite3_exec(db_, CreateTableIfMissing().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)) {
    reason = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool SqlitePreferenceBackend::Prepare(std::string& reason) {
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM prefs"},
  };
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      reason = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

void SqlitePreferenceBackend::CloseFile() {
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

std::filesystem::path SqlitePreferenceBackend::SetAside(std::string& error) const {
  const std::filesystem::path base = WithSuffix(file_, ".damaged-" + UtcStamp());
  std::filesystem::path aside;
  for (int n = 1; n <= kMaxAsideNames && aside.empty(); ++n) {
    std::filesystem::path candidate = base;
    if (n > 1) candidate += std::string(1, '-').append(std::to_string(n));
    bool taken = Exists(candidate);
    for (const char* companion : kCompanions) {
      taken = taken || Exists(WithSuffix(candidate, companion));
    }
    if (!taken) aside = std::move(candidate);
  }
  if (aside.empty()) {
    error = "every name like " + base.string() + " is taken";
    return {};
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // A -wal left beside a fresh file would be replayed onto it, or deleted with the last of the
  // damaged save in it.
  for (const char* companion : kCompanions) {
    const std::filesystem::path from = WithSuffix(file_, companion);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(aside, companion), ec);
    if (ec) {
      error =
          "moved it to " + aside.string() + " but not its " + companion + " file: " + ec.message();
      return {};
    }
  }
  return aside;
}

engine::PreferenceMap SqlitePreferenceBackend::LoadAll() {
  engine::PreferenceMap values;
  Query rows(db_, "SELECT key, type, value FROM prefs");
  int skipped = 0;
  int rc;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    std::string key = rows.Text(0);
    if (std::optional<engine::PreferenceValue> value = ReadValue(rows.stmt())) {
      values.insert_or_assign(std::move(key), *value);
    } else if (++skipped <= kMaxSkippedLines) {
      log_->Warning("save file " + file_.string() + ": skipped key '" + key + "' of type " +
                    rows.Text(1) + ", which holds no value this game stores");
    }
  }
  if (skipped > kMaxSkippedLines) {
    log_->Warning("save file " + file_.string() + ": skipped " +
                  std::to_string(skipped - kMaxSkippedLines) + " more keys like those");
  }
  if (rc != SQLITE_DONE) {
    log_->Error("save file " + file_.string() + ": stopped reading after " +
                std::to_string(values.size()) + " keys (" + sqlite3_errmsg(db_) + ")");
  }
  return values;
}

// ---------------------------------------------------------------------------------------------
// Writing

void SqlitePreferenceBackend::Write(engine::PreferenceBatch batch) {
  if (!writer_.joinable()) return;  // running from memory: the store's own copy is all there is
  Report report;
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) {
      queued_ = std::move(batch);
    } else {
      queued_.Merge(std::move(batch));
    }
    ++requested_;
    report = TakeReport();
  }
  wake_.notify_one();
  Log(report);
}

void SqlitePreferenceBackend::Flush() { Settle(/*checkpoint=*/true); }

engine::PreferenceProgress SqlitePreferenceBackend::WaitCommitted() {
  return Settle(/*checkpoint=*/false);
}

engine::PreferenceProgress SqlitePreferenceBackend::Settle(bool checkpoint) {
  if (!writer_.joinable()) return {};
  Report report;
  engine::PreferenceProgress progress;
  {
    std::unique_lock lock(mutex_);
    const std::uint64_t request = ++requested_;
    checkpointWanted_ = checkpointWanted_ || checkpoint;
    wake_.notify_one();
    settled_.wait(lock, [&] { return tried_ >= request; });
    report = TakeReport();
    if (checkpoint) {
      report.checkpointFailure = std::exchange(checkpointFailure_, {});
      // Failing writes have been reported already; a failing checkpoint then says nothing new.
      if (failing_) report.checkpointFailure.clear();
    }
    progress = progress_;
  }
  Log(report);
  return progress;
}

void SqlitePreferenceBackend::RunWriter() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto requested = [this] { return stopping_ || tried_ != requested_; };
    if (!unsynced_) {
      wake_.wait(lock, requested);
    } else if (!wake_.wait_until(lock, syncDue_, requested)) {
      // The game has gone quiet with commits a power cut would take: sync them now.
      lock.unlock();
      std::string error;
      const bool synced = Checkpoint(SQLITE_CHECKPOINT_PASSIVE, error);
      lock.lock();
      if (synced) progress_.synced = progress_.committed;
      checkpointFailure_ = std::move(error);
      continue;
    }
    if (tried_ == requested_) return;
    const std::uint64_t request = requested_;
    const bool flush = std::exchange(checkpointWanted_, false);
    engine::PreferenceBatch batch = std::exchange(queued_, {});
    lock.unlock();

    const bool hadChanges = !batch.empty();
    std::string error;
    const bool wrote = !hadChanges || Store(batch, error);
    if (wrote && hadChanges) {
      if (onCommitted_) onCommitted_(batch);
      if (!unsynced_) syncDue_ = Clock::now() + syncInterval_;
      unsynced_ = true;
    }
    // A game that writes every frame keeps the writer awake: its sync comes between two frames.
    const bool sync = wrote && (flush || (unsynced_ && Clock::now() >= syncDue_));
    std::string syncError;
    const bool synced =
        sync &&
        Checkpoint(flush ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, syncError);
    const std::uint64_t frame = batch.frame;
    if (wrote) batch = {};  // freed here rather than under the lock

    lock.lock();
    if (!wrote) {
      // Newer frames win over what failed; all of it goes again with the next request.
      batch.Merge(std::move(queued_));
      queued_ = std::move(batch);
      if (!failing_) ++failureStreaks_;
      failing_ = true;
      failure_ = std::move(error);
      lastFailure_ = Clock::now();
    } else if (hadChanges) {
      // A limit that lets one transaction in of every few would log a pair of lines each frame:
      // saving counts as working again after a whole sync interval without a failure.
      if (failing_ && Clock::now() - lastFailure_ >= syncInterval_) failing_ = false;
      progress_.committed = frame;
    }
    if (synced) progress_.synced = progress_.committed;
    if (sync) checkpointFailure_ = std::move(syncError);
    tried_ = request;
    settled_.notify_all();
  }
}

bool SqlitePreferenceBackend::Store(const engine::PreferenceBatch& batch, std::string& error) {
  if (!db_ && !Reconnect(error)) return false;
  if (WriteTransaction(batch, error)) return true;
  // The next try starts afresh; closing also checkpoints what it can, which makes room.
  CloseFile();
  return false;
}

bool SqlitePreferenceBackend::WriteTransaction(const engine::PreferenceBatch& batch,
                                               std::string& error) {
  int rc = StepOnce(db_, begin_, error);
  if (rc == SQLITE_OK && batch.clearAll) rc = StepOnce(db_, eraseAll_, error);
  for (auto it = batch.changes.begin(); rc == SQLITE_OK && it != batch.changes.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* stmt = value ? upsert_ : erase_;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const auto* number = std::get_if<std::int32_t>(&*value)) {
        sqlite3_bind_int(stmt, 2, kTypeInt);
        sqlite3_bind_int(stmt, 3, *number);
      } else {
        sqlite3_bind_int(stmt, 2, kTypeFloat);
        sqlite3_bind_double(stmt, 3, static_cast<double>(std::get<float>(*value)));
      }
    }
    rc = StepOnce(db_, stmt, error);
  }
  if (rc == SQLITE_OK) rc = StepOnce(db_, commit_, error);
  if (rc == SQLITE_OK) return true;
  error = Describe(rc, error);
  // Some errors end the transaction by themselves.
  std::string ignored;
  if (!sqlite3_get_autocommit(db_)) StepOnce(db_, rollback_, ignored);
  return false;
}

bool SqlitePreferenceBackend::Checkpoint(int mode, std::string& error) {
  int logFrames = 0;
  int copied = 0;
  if (db_ && sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &copied) == SQLITE_OK) {
    // Part of the log copied means part of it synced: not enough to count it durable.
    if (copied == logFrames) {
      unsynced_ = false;
      return true;
    }
    error = "only " + std::to_string(copied) + " of " + std::to_string(logFrames) +
            " pages of its log were copied";
  } else if (db_) {
    error = sqlite3_errmsg(db_);
  }
  syncDue_ = Clock::now() + syncInterval_;
  return false;
}

std::string SqlitePreferenceBackend::Describe(int code, const std::string& message) const {
  const int primary = code & 0xff;
  if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN && primary != SQLITE_PERM &&
      primary != SQLITE_IOERR) {
    return message;
  }
  std::string readOnly;
  const auto check = [&readOnly](const std::filesystem::path& path) {
    if (!Writable(path)) readOnly += (readOnly.empty() ? "" : ", ") + path.string();
  };
  check(file_.has_parent_path() ? file_.parent_path() : std::filesystem::path("."));
  check(file_);
  for (const char* companion : kCompanions) check(WithSuffix(file_, companion));
  return readOnly.empty() ? message : message + "; read-only: " + readOnly;
}

// ---------------------------------------------------------------------------------------------
// Reporting

SqlitePreferenceBackend::Report SqlitePreferenceBackend::TakeReport() {
  Report report;
  if (failureStreaks_ != reportedStreaks_) {
    report.startedFailing = true;
    report.failure = failure_;
    reportedStreaks_ = failureStreaks_;
    reportedFailing_ = true;
  }
  if (reportedFailing_ && !failing_) {
    report.recovered = true;
    reportedFailing_ = false;
  }
  return report;
}

void SqlitePreferenceBackend::Log(const Report& report) const {
  if (report.startedFailing) {
    log_->Error("saving failed: " + report.failure +
                "; the game goes on from memory and retries every frame");
  }
  if (report.recovered) {
    log_->Info("saving works again; everything kept in memory has been written");
  }
  if (!report.checkpointFailure.empty()) {
    log_->Warning("save file " + file_.string() +
                  " could not be checkpointed: " + report.checkpointFailure);
  }
}

}  // namespace platform
