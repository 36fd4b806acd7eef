/*
 * Checks that preferences set through a PreferenceStore come back from the SQLite file behind it,
 * and that trouble with the file costs a log line and not the running game. A typical test opens a
 * store in its own scope, since closing it writes the last changes, then opens another on the same
 * file and compares the entries. Trouble is injected from below: by rewriting bytes, by a file
 * system layer that refuses writes, or by file rights and size limits in a child process. Saving
 * happens on a writer thread, so tests flush, wait or close the store before they judge the file
 * or the log.
 */
#include "platform/native/sqlite_preference_backend.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/platform/support/layered_vfs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::PreferenceBatch;
using engine::PreferenceMap;
using engine::PreferenceStore;
using engine::PreferenceValue;

/// A folder of its own for each test, removed afterwards.
class TempDir {
 public:
  // The process id keeps parallel runs apart and the counter keeps apart several folders within
  // one test, as in the loops over cases below. It needs a running test, whose name it takes.
  TempDir() {
    static std::atomic<int> counter{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ =
        fs::temp_directory_path() / ("binwright-" + std::string(test->name()) + "-" +
                                     std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so comparing the result with known
// non-empty bytes also proves that the file is there.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  // Unlike `/`, `+=` adds no separator: save.db and -wal give save.db-wal, the name SQLite uses
  // for the log beside a database.
  result += suffix;
  return result;
}

/// Runs `sql` on its own connection to `file`, outside the backend.
void Sql(const fs::path& file, const char* sql) {
  // Opening creates the file when there is none, which the damage cases below rely on to build
  // foreign databases.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int CountLines(const Log& log, std::string_view part) {
  int count = 0;
  // The comparison adds 0 or 1, so a line counts once even if it holds the text twice.
  for (const Log::Line& line : log.lines()) count += line.text.find(part) != std::string::npos;
  return count;
}

/// The files in `dir` whose names start with `prefix`.
std::set<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the start of the name.
    if (name.rfind(prefix, 0) == 0) names.insert(name);
  }
  return names;
}

// Gives each test a folder, a path for its save and a capturing log that the stores it opens
// share. Line counts therefore add up over all the stores of a test that use log_.
class SqliteBackendTest : public ::testing::Test {
 protected:
  SqliteBackendTest() { log_.SetCapture(true); }

  /// `syncInterval` is also how long saving must go without a failure to count as working again.
  std::unique_ptr<PreferenceStore> OpenStore(SqlitePreferenceBackend::Clock::duration syncInterval =
                                                 SqlitePreferenceBackend::kSyncInterval) {
    auto backend = std::make_unique<SqlitePreferenceBackend>(file_);
    // Set before the store takes the backend over, after which this function can no longer reach
    // it.
    backend->SetSyncInterval(syncInterval);
    return std::make_unique<PreferenceStore>(std::move(backend), log_);
  }

  // file_ is built from dir_, and members are initialised in the order they are declared, so dir_
  // has to come first.
  TempDir dir_;
  fs::path file_ = dir_.path() / "save.db";
  Log log_;
};

// ---------------------------------------------------------------------------------------------
// Values on disk

TEST_F(SqliteBackendTest, ValuesSurviveAReopenWithTheirTypeAndEveryBit) {
  // Each value is one that a careless format would change: 3.0f could return as an int, 0.1f could
  // lose bits through text, and the empty key could be taken for no key.
  const std::vector<std::pair<std::string, PreferenceValue>> values = {
      {"int.zero", 0},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"float.whole", 3.0f},
      {"float.tenth", 0.1f},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.infinity", -std::numeric_limits<float>::infinity()},
      {"float.minusZero", -0.0f},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"", 7},
      {"unicode \xE2\x82\xAC and 'quotes'", 8},
  };
  {
    auto store = OpenStore();
    for (const auto& [key, value] : values) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store->SetInt(key, *number);
      } else {
        store->SetFloat(key, std::get<float>(value));
      }
    }
  }
  auto store = OpenStore();
  ASSERT_EQ(store->entries().size(), values.size());
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    auto it = store->entries().find(key);
    ASSERT_NE(it, store->entries().end());
    // Checks the type before the value, as std::get throws when the other type is held.
    ASSERT_EQ(it->second.index(), value.index());
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      EXPECT_EQ(std::get<std::int32_t>(it->second), *number);
    } else if (std::isnan(std::get<float>(value))) {
      EXPECT_TRUE(std::isnan(std::get<float>(it->second)));
    } else {
      const float expected = std::get<float>(value);
      const float loaded = std::get<float>(it->second);
      // Compares bytes because -0.0f == 0.0f would hide a lost sign. NaN is handled above, where
      // any NaN will do.
      EXPECT_EQ(std::memcmp(&loaded, &expected, sizeof expected), 0) << loaded;
    }
  }
  // The message is evaluated only on failure, so front() is not called on an empty log.
  EXPECT_TRUE(log_.lines().empty()) << log_.lines().front().text;
}

TEST_F(SqliteBackendTest, DeletedKeysStayDeletedAndDeleteAllEmptiesTheFile) {
  {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetFloat("c", 3.0f);
    store->Commit();
    // This comes after the last Commit, so it reaches the file only if closing the store commits
    // what is pending.
    store->DeleteKey("b");
  }
  {
    auto store = OpenStore();
    EXPECT_EQ(store->entries(), (PreferenceMap{{"a", 1}, {"c", 3.0f}}));
    store->DeleteAll();
    // Set after DeleteAll in the same frame, so the order of the two has to be kept: d stays while
    // a and c go.
    store->SetInt("d", 4);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->entries(), (PreferenceMap{{"d", 4}}));
}

TEST_F(SqliteBackendTest, FramesMayShareATransactionButAreNeverSplit) {
  std::mutex mutex;
  std::vector<PreferenceBatch> committed;
  auto backend = std::make_unique<SqlitePreferenceBackend>(file_);
  // The lock is for calls from the writer thread. The mutex and the vector are declared before the
  // backend and outlive it, and the checks read the vector without the lock only once the store is
  // gone.
  backend->SetOnCommitted([&](const PreferenceBatch& batch) {
    std::lock_guard lock(mutex);
    committed.push_back(batch);
  });
  constexpr int kFrames = 2000;
  {
    PreferenceStore store(std::move(backend), log_);
    for (int frame = 1; frame <= kFrames; ++frame) {
      // Both keys change in every frame, so any transaction holds both, with one frame's number.
      if (frame == 1) store.SetInt("gone", 1);
      // Frame 1000 removes "gone" for good. The two other keys are set again in the same frame, so
      // its batch still holds both.
      if (frame == kFrames / 2) store.DeleteAll();
      store.SetInt("left", frame);
      store.SetInt("right", -frame);
      store.Commit();
    }
    store.Flush();
  }
  ASSERT_FALSE(committed.empty());
  int last = 0;
  for (const PreferenceBatch& batch : committed) {
    ASSERT_TRUE(batch.changes.contains("left") && batch.changes.contains("right"));
    const int left = std::get<std::int32_t>(*batch.changes.at("left"));
    EXPECT_EQ(std::get<std::int32_t>(*batch.changes.at("right")), -left);
    // Numbers may jump but must grow: if frames 1 to 7 share a transaction, it holds left = 7 and
    // right = -7, and the next one holds at least 8.
    EXPECT_GT(left, last) << "transactions commit in frame order";
    last = left;
  }
  EXPECT_EQ(last, kFrames);
  auto store = OpenStore();
  EXPECT_EQ(store->entries(), (PreferenceMap{{"left", kFrames}, {"right", -kFrames}}));
}

TEST_F(SqliteBackendTest, FlushLeavesEverythingInTheFileItself) {
  auto store = OpenStore();
  for (int frame = 1; frame <= 100; ++frame) {
    store->SetInt("frame", frame);
    store->Commit();
  }
  store->Flush();
  EXPECT_EQ(fs::file_size(WithSuffix(file_, "-wal")), 0u) << "the log is checkpointed and emptied";

  // The file alone, without the log beside it, holds the last frame.
  const fs::path copy = dir_.path() / "copy.db";
  fs::copy_file(file_, copy);
  PreferenceStore fromCopy(std::make_unique<SqlitePreferenceBackend>(copy), log_);
  EXPECT_EQ(fromCopy.GetInt("frame"), 100);
}

TEST_F(SqliteBackendTest, AGameGoneQuietIsInTheFileItselfWithinTheSyncIntervalWithoutAPause) {
  auto store = OpenStore(std::chrono::milliseconds(20));
  store->SetInt("coins", 5);
  store->Commit(7);
  // The result is the number passed to Commit, 7, and not a count of commits.
  EXPECT_EQ(store->WaitCommitted().committed, 7u);
  // Nothing asks the writer anything now: only its own clock can sync. The file alone, without
  // the log beside it, shows when it has.
  std::int32_t inFile = 0;
  // The generous deadline is for slow machines; the loop normally ends as soon as a copy holds the
  // value.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int copy = 0; inFile != 5 && std::chrono::steady_clock::now() < deadline; ++copy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A new name each round, because copy_file refuses a target that exists.
    const fs::path copied = dir_.path() / ("copy-" + std::to_string(copy) + ".db");
    fs::copy_file(file_, copied);
    // A copy may be taken while the file is being written, so what its store logs is kept out of
    // log_.
    Log quiet;
    inFile =
        PreferenceStore(std::make_unique<SqlitePreferenceBackend>(copied), quiet).GetInt("coins");
  }
  EXPECT_EQ(inFile, 5);
  EXPECT_EQ(store->WaitCommitted().synced, 7u);
}

TEST_F(SqliteBackendTest, RowsOfUnknownTypeAreSkippedWithALineEachAndTheRestLoads) {
  {
    auto store = OpenStore();
    store->SetInt("coins", 5);
    store->SetFloat("volume", 0.5f);
  }
  // Each row is bad in its own way: a type number the backend does not know, text and a blob where
  // a number belongs, and 2^40, which does not fit 32 bits. They go in after the first store has
  // closed and before the next one loads.
  Sql(file_,
      "INSERT INTO prefs VALUES('newer', 9, 1);"
      "INSERT INTO prefs VALUES('text', 1, 'abc');"
      "INSERT INTO prefs VALUES('wide', 1, 1099511627776);"
      "INSERT INTO prefs VALUES('blob', 2, x'00ff');");
  auto store = OpenStore();
  EXPECT_EQ(store->entries(), (PreferenceMap{{"coins", 5}, {"volume", 0.5f}}));
  for (const char* key : {"'newer'", "'text'", "'wide'", "'blob'"}) {
    EXPECT_EQ(CountLines(log_, key), 1) << key;
  }
  EXPECT_EQ(log_.lines().size(), 4u);
  EXPECT_TRUE(FilesStartingWith(dir_.path(), "save.db.damaged").empty());
}

// ---------------------------------------------------------------------------------------------
// Damaged files

/// Writes something at `file` that is not a save.
using Damage = std::function<void(const fs::path& file)>;

// No Commit is called, so closing the store writes the values. The number of keys matters: the
// overwritten-page case below needs a file of at least three blocks of 4096 bytes.
void SaveWithManyKeys(const fs::path& file) {
  Log quiet;
  PreferenceStore store(std::make_unique<SqlitePreferenceBackend>(file), quiet);
  for (int i = 0; i < 300; ++i) store.SetInt("machine." + std::to_string(i), i);
}

TEST_F(SqliteBackendTest, ADamagedFileIsSetAsideUntouchedAndTheGameStartsEmpty) {
  const struct {
    const char* name;
    Damage damage;
  } cases[] = {
      {"garbage bytes",
       [](const fs::path& file) {
         std::string bytes(10000, '\0');
         // A fixed pattern, starting 0, 138, 25, so that the bytes are the same in each run.
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
         WriteBytes(file, bytes);
       }},
      {"a text file", [](const fs::path& file) { WriteBytes(file, "coins=5\n"); }},
      {"someone else's database",
       [](const fs::path& file) {
         Sql(file, "CREATE TABLE players(name TEXT); INSERT INTO players VALUES('ada');");
       }},
      {"a prefs table of another shape",
       [](const fs::path& file) {
         // The table has the right name, but two columns where a save has three, so recognising a
         // save by the table's name would not be enough.
         Sql(file,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); "
             "INSERT INTO prefs VALUES('coins', 5);");
       }},
      {"a save with a page overwritten",
       [](const fs::path& file) {
         SaveWithManyKeys(file);
         std::string bytes = ReadBytes(file);
         ASSERT_GE(bytes.size(), 3u * 4096);
         // Only the second block, bytes 4096 to 8191, is spoilt. The file still starts with a
         // valid SQLite header, so the damage lies deeper than the first bytes.
         std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\x55');
         WriteBytes(file, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    c.damage(file);
    // A log beside the damaged file belongs to it: it must leave with it, never be replayed.
    const std::string wal = "not a log of the fresh save";
    WriteBytes(WithSuffix(file, "-wal"), wal);
    // Read after the damage and before the store opens, to prove later that the file was moved
    // without a byte changed.
    const std::string bytes = ReadBytes(file);

    Log log;
    log.SetCapture(true);
    {
      PreferenceStore store(std::make_unique<SqlitePreferenceBackend>(file), log);
      EXPECT_TRUE(store.entries().empty());
      ASSERT_EQ(log.lines().size(), 1u);
      const std::set<std::string> aside = FilesStartingWith(dir.path(), "save.db.damaged-");
      // The set is sorted and a name comes before its longer forms, so the first entry is the
      // database and the same name with -wal is its log.
      ASSERT_EQ(aside.count(*aside.begin() + "-wal"), 1u);
      const fs::path moved = dir.path() / *aside.begin();
      EXPECT_NE(log.lines()[0].text.find("damaged"), std::string::npos) << log.lines()[0].text;
      EXPECT_NE(log.lines()[0].text.find(moved.string()), std::string::npos) << log.lines()[0].text;
      EXPECT_EQ(ReadBytes(moved), bytes);
      EXPECT_EQ(ReadBytes(WithSuffix(moved, "-wal")), wal);
      store.SetInt("coins", 9);
    }
    PreferenceStore reopened(std::make_unique<SqlitePreferenceBackend>(file), log);
    EXPECT_EQ(reopened.entries(), (PreferenceMap{{"coins", 9}}));
    // The same log served both stores, so the one line is still the one about the damage.
    EXPECT_EQ(log.lines().size(), 1u) << "the fresh save opens cleanly";
  }
}

// Formats the time as the names of damaged files have it, in UTC: time 0 gives 19700101-000000.
// The test below depends on this matching the backend's own stamp.
std::string UtcStamp(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return stamp;
}

TEST_F(SqliteBackendTest, SettingAsideNeverOverwritesAnEarlierDamagedFile) {
  // Earlier damaged saves under the names of this second and the next few: the plain name is
  // taken, and so is the "-2" name through its -wal.
  std::map<fs::path, std::string> earlier;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t <= now + 3; ++t) {
    const fs::path base = WithSuffix(file_, ".damaged-" + UtcStamp(t));
    earlier[base] = "earlier save " + std::to_string(t);
    earlier[WithSuffix(base, "-2-wal")] = "earlier log " + std::to_string(t);
  }
  for (const auto& [path, bytes] : earlier) WriteBytes(path, bytes);
  WriteBytes(file_, "this one is damaged too");

  auto store = OpenStore();
  for (const auto& [path, bytes] : earlier) EXPECT_EQ(ReadBytes(path), bytes) << path;
  std::vector<std::string> added;
  for (const std::string& name : FilesStartingWith(dir_.path(), "save.db.damaged-")) {
    if (!earlier.contains(dir_.path() / name)) added.push_back(name);
  }
  ASSERT_EQ(added.size(), 1u);
  // The first suffix with both names free, the database's and its log's.
  EXPECT_TRUE(added[0].ends_with("-3")) << added[0];
  EXPECT_EQ(ReadBytes(dir_.path() / added[0]), "this one is damaged too");
}

TEST_F(SqliteBackendTest, AFileThatCannotBeCreatedLeavesTheGameRunningFromMemory) {
  // A plain file in place of the folder makes creation fail for root too, where file rights would
  // not.
  WriteBytes(dir_.path() / "blocker", "a file where the save folder should be");
  auto backend = std::make_unique<SqlitePreferenceBackend>(dir_.path() / "blocker" / "save.db");
  // Kept because the store takes the backend over; the pointer is good for as long as the store
  // lives.
  const SqlitePreferenceBackend* raw = backend.get();
  PreferenceStore store(std::move(backend), log_);
  EXPECT_FALSE(raw->keepsAcrossRuns());
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].text.find("from memory"), std::string::npos) << log_.lines()[0].text;

  for (int frame = 1; frame <= 10; ++frame) {
    store.SetInt("coins", frame);
    store.Commit();
  }
  store.Flush();
  EXPECT_EQ(store.GetInt("coins"), 10);
  EXPECT_EQ(log_.lines().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// A full disk

/// SQLite's default file system while it lives; `SetFull` makes every write to any file fail the
/// way a full disk does.
class FullDiskVfs final : public testing::LayeredVfs {
 public:
  FullDiskVfs() : LayeredVfs("binwright-full-disk") {}
  void SetFull(bool full) { full_ = full; }

 private:
  int Write(File& file, const void* data, int amount, sqlite3_int64 offset) override {
    // Fails without touching the file, so what was written before stays intact. The flag affects
    // writes alone.
    return full_ ? SQLITE_FULL : LayeredVfs::Write(file, data, amount, offset);
  }

  std::atomic<bool> full_{false};  // read on the writer thread
};

TEST_F(SqliteBackendTest, AFullDiskKeepsValuesInMemoryLogsOnceAndTheRetriesLandWhenItClears) {
  // Declared before the store so that it is in place when the database opens and is still there
  // when it closes.
  FullDiskVfs disk;
  {
    // With a zero interval the first write that succeeds counts as working again, so the test need
    // not wait for that line.
    auto store = OpenStore(/*syncInterval=*/{});
    store->SetInt("coins", 1);
    store->SetInt("doomed", 1);
    store->Flush();
    ASSERT_TRUE(log_.lines().empty());

    disk.SetFull(true);
    for (int frame = 2; frame <= 40; ++frame) {
      store->SetInt("coins", frame);
      store->SetFloat("time", frame * 0.5f);
      // The delete fails along with its frame, so the retry has to carry it as well as the new
      // values.
      if (frame == 20) store->DeleteKey("doomed");
      store->Commit();
    }
    store->Flush();
    EXPECT_EQ(CountLines(log_, "saving failed"), 1);
    EXPECT_TRUE(log_.Contains("full")) << "the line gives SQLite's reason";
    EXPECT_EQ(store->GetInt("coins"), 40);

    for (int frame = 41; frame <= 80; ++frame) {
      store->SetInt("coins", frame);
      store->Commit();
      // Flushing each frame gives each its own failed attempt, forty in all, so the single line is
      // not the result of batching.
      store->Flush();
    }
    EXPECT_EQ(CountLines(log_, "saving failed"), 1) << "one line however many frames fail";
    EXPECT_EQ(CountLines(log_, "works again"), 0);

    disk.SetFull(false);
    store->SetInt("other", 1);  // the next frame carries the failed frames with it
    store->Commit();
    store->Flush();
    EXPECT_EQ(CountLines(log_, "works again"), 1);
    EXPECT_EQ(CountLines(log_, "saving failed"), 1);
  }
  Log reopenLog;
  reopenLog.SetCapture(true);
  PreferenceStore reopened(std::make_unique<SqlitePreferenceBackend>(file_), reopenLog);
  // The failed frames were merged with later values winning: coins comes from frame 80, time from
  // frame 40, the last to set it, as 20, and doomed is gone since frame 20.
  EXPECT_EQ(reopened.entries(), (PreferenceMap{{"coins", 80}, {"other", 1}, {"time", 40 * 0.5f}}));
  EXPECT_TRUE(reopenLog.lines().empty());
}

TEST_F(SqliteBackendTest, ChangesStillFailingWhenTheGameClosesAreReported) {
  FullDiskVfs disk;
  {
    auto store = OpenStore();
    store->SetInt("coins", 1);
    store->Flush();
    disk.SetFull(true);
    // There is no Commit after this, so closing the store is what tries to write it, fails, and
    // has to report the loss.
    store->SetInt("coins", 2);
  }
  EXPECT_EQ(CountLines(log_, "saving failed"), 1);
  EXPECT_EQ(CountLines(log_, "lost"), 1);
  disk.SetFull(false);
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("coins"), 1) << "the last committed frame is intact";
}

// ---------------------------------------------------------------------------------------------
// Causes that come and go, and a second copy of the game

/// Runs `body` in a child process (for what cannot be undone in this one: a file-size limit, a
/// user without root's rights); its answer is what went wrong, empty when nothing did.
void ExpectInChild(const std::function<std::string()>& body) {
  // std::_Exit skips the destructors of objects outside `body`, so the child does not delete the
  // folder its parent still uses. The problems go to stderr, which a failed check prints, and the
  // empty pattern accepts any output.
  EXPECT_EXIT(
      {
        const std::string problems = body();
        std::fputs(problems.c_str(), stderr);
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

std::string Lines(const Log& log) {
  std::string all;
  for (const Log::Line& line : log.lines()) all += "\n  " + line.text;
  return all;
}

/// A save holding coins = 1420 and enough other keys to fill a few pages.
void SaveWithCoins(const fs::path& file) {
  SaveWithManyKeys(file);
  Log quiet;
  PreferenceStore store(std::make_unique<SqlitePreferenceBackend>(file), quiet);
  store.SetInt("coins", 1420);
}

/// Plays frames that earn a coin each, until `done` or ten seconds have gone by.
void EarnUntil(PreferenceStore& store, std::uint64_t& frame, const std::function<bool()>& done) {
  // The deadline keeps a condition that stays false from hanging the test. Nothing is reported
  // here, so the caller has to check afterwards whether `done` came true. `frame` is the caller's,
  // so the numbers go on growing from one call to the next.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    store.SetInt("coins", store.GetInt("coins") + 1);
    store.Commit(++frame);
    // Waiting makes each frame an attempt of its own, and the sleep lets real time pass, which the
    // backend's sync interval is measured in.
    store.WaitCommitted();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

/// The game under `cause`, until `cured`: it must load the save, fail its writes with one line
/// saying `why`, play on, and save everything once the cause has gone.
std::string PlayThrough(const fs::path& file, const std::function<void()>& cause,
                        const std::function<void()>& cured, const std::string& why,
                        std::int32_t saved = 1420) {
  Log log;
  log.SetSink([](Log::Level, std::string_view) {});
  log.SetCapture(true);
  std::string problems;
  std::int32_t earned = 0;
  // Runs before the store opens, so loading has to succeed under the cause as well.
  cause();
  {
    auto backend = std::make_unique<SqlitePreferenceBackend>(file);
    // The 200 frames below take at least 0.2 s, twice this interval. If a few writes that get
    // through were mistaken for a recovery, there would be time for a second failure line to show
    // it.
    backend->SetSyncInterval(std::chrono::milliseconds(100));
    PreferenceStore store(std::move(backend), log);
    if (store.GetInt("coins") != saved) problems += "the save did not load; ";
    std::uint64_t frame = 0;
    EarnUntil(store, frame, [&] { return frame >= 200; });
    store.Flush();
    if (CountLines(log, "saving failed") != 1) problems += "not one line says saving failed; ";
    if (!log.Contains(why)) problems += "no line says " + why + "; ";
    cured();
    EarnUntil(store, frame, [&] { return log.Contains("works again"); });
    if (CountLines(log, "works again") != 1) problems += "saving did not work again by itself; ";
    if (CountLines(log, "saving failed") != 1) problems += "more lines say saving failed; ";
    // Read while the store is open; closing it then has to leave exactly this number in the file,
    // including coins earned while writes were failing.
    earned = store.GetInt("coins");
  }
  Log reopenLog;
  PreferenceStore reopened(std::make_unique<SqlitePreferenceBackend>(file), reopenLog);
  if (reopened.GetInt("coins") != earned) {
    problems += "the file holds " + std::to_string(reopened.GetInt("coins")) + " coins, not " +
                std::to_string(earned) + "; ";
  }
  return problems.empty() ? problems : problems + Lines(log);
}

TEST_F(SqliteBackendTest, AFileSizeLimitFailsWritesAndSavingResumesWhenItIsRaised) {
  const struct {
    const char* name;
    bool saved;   // a save with 1420 coins, or none yet
    rlim_t room;  // bytes the limit leaves beyond the save's size
  } cases[] = {
      {"none of the log fits", true, 0},
      {"the log's header and one page fit: one frame in a few gets in", true, 5000},
      {"a first run, whose save cannot even get its table", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    if (c.saved) SaveWithCoins(file);
    // With no room the limit is 0, so no write gets through at all. Choosing it first also avoids
    // asking for the size of the first run's save, which does not exist and would make file_size
    // throw. Otherwise a save of 20480 bytes gets a limit of 25480.
    const rlim_t limit = c.room == 0 ? 0 : static_cast<rlim_t>(fs::file_size(file)) + c.room;
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // Writing past the limit also raises SIGXFSZ, which ends a process that neither handles nor
    // ignores it; the child's exit status covers that too.
    ExpectInChild([&] {
      rlimit lowered = original;
      // Only the soft limit is lowered. The hard one stays, so `cured` can raise the limit again
      // without root's rights.
      lowered.rlim_cur = limit;
      return PlayThrough(
          file, [&] { setrlimit(RLIMIT_FSIZE, &lowered); },
          [&] { setrlimit(RLIMIT_FSIZE, &original); }, "saving failed", c.saved ? 1420 : 0);
    });
  }
}

/// Makes this process an ordinary user who owns `dir`, as players are: root writes read-only
/// files.
void BecomeOwnerOf(const fs::path& dir) {
  // Root gives the files away first, as an ordinary user could not, then drops its group before
  // its user, since it may not change groups afterwards. There is no way back, so this belongs in
  // a child process. Exit code 3 fails the check in ExpectInChild.
  if (geteuid() != 0) return;
  constexpr uid_t kNobody = 65534;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (chown(entry.path().c_str(), kNobody, kNobody) != 0) std::_Exit(3);
  }
  // The walk above yields what is inside the folder but not the folder itself, in which SQLite has
  // to create files.
  if (chown(dir.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
    std::_Exit(3);
  }
}

TEST_F(SqliteBackendTest, ASaveMadeReadOnlySavesAgainByItselfOnceWritableAndNamesTheFile) {
  SaveWithCoins(file_);
  ExpectInChild([&] {
    BecomeOwnerOf(dir_.path());
    // Replaces the file's whole mode. The folder stays writable, so only the save itself is in the
    // way.
    const auto mode = [&](fs::perms perms) { fs::permissions(file_, perms); };
    return PlayThrough(
        file_, [&] { mode(fs::perms::owner_read); },
        [&] { mode(fs::perms::owner_read | fs::perms::owner_write); },
        "read-only: " + file_.string());
  });
}

TEST_F(SqliteBackendTest, AReadOnlyShmFileLeftBesideTheSaveIsNoObstacle) {
  SaveWithCoins(file_);
  WriteBytes(WithSuffix(file_, "-shm"), std::string(32768, '\0'));
  ExpectInChild([&] {
    BecomeOwnerOf(dir_.path());
    // Set after the change of user, so that the file belongs to the one who finds it read-only.
    fs::permissions(WithSuffix(file_, "-shm"), fs::perms::owner_read);
    Log log;
    log.SetSink([](Log::Level, std::string_view) {});
    log.SetCapture(true);
    {
      PreferenceStore store(std::make_unique<SqlitePreferenceBackend>(file_), log);
      store.SetInt("coins", store.GetInt("coins") + 200);
    }
    PreferenceStore reopened(std::make_unique<SqlitePreferenceBackend>(file_), log);
    // 1420 and 200 make 1620, and neither store may have logged a line.
    return reopened.GetInt("coins") == 1620 && log.lines().empty()
               ? std::string()
               : "coins " + std::to_string(reopened.GetInt("coins")) + Lines(log);
  });
}

TEST_F(SqliteBackendTest, ASecondCopyOfTheGameOnTheSavePlaysFromMemoryAndSaysSo) {
  SaveWithCoins(file_);
  {
    auto first = OpenStore();
    first->SetInt("coins", first->GetInt("coins") + 200);
    first->Flush();
    ASSERT_TRUE(log_.lines().empty()) << log_.lines().front().text;

    // Another process, and another store in this one: both are refused.
    ExpectInChild([&] {
      // The child's log is its own, so the one line expected here does not count towards log_ in
      // the parent.
      Log log;
      log.SetSink([](Log::Level, std::string_view) {});
      log.SetCapture(true);
      PreferenceStore second(std::make_unique<SqlitePreferenceBackend>(file_), log);
      second.SetInt("coins", 200);
      second.Flush();
      return !second.keepsAcrossRuns() && log.lines().size() == 1 &&
                     log.Contains("another copy of the game") && log.Contains("from memory")
                 ? std::string()
                 : "the second copy was not refused" + Lines(log);
    });
    // A refusal within one process needs its own check, because POSIX record locks belong to the
    // process and do not conflict inside it.
    auto second = OpenStore();
    EXPECT_FALSE(second->keepsAcrossRuns());
    EXPECT_TRUE(second->entries().empty()) << "it reads nothing of a save it may not write";
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_THAT(log_.lines()[0].text, ::testing::HasSubstr("another copy of the game"));
    EXPECT_THAT(log_.lines()[0].text, ::testing::HasSubstr(file_.string() + ".lock"));
    second->SetInt("coins", 200);
    // The refused store closes while the first is still playing. That must neither write its 200
    // coins nor stop the first from saving the change on the next line.
    second.reset();
    first->SetInt("coins", first->GetInt("coins") + 200);
  }
  auto reopened = OpenStore();
  EXPECT_TRUE(reopened->keepsAcrossRuns()) << "the lock goes with the copy that held it";
  // 1420 and the first copy's two gains of 200 make 1820; nothing of either second copy is in it.
  EXPECT_EQ(reopened->GetInt("coins"), 1820);
}

}  // namespace
}  // namespace platform
