// Kills a process that saves every frame, at random moments, and checks what it left on disk.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "platform/native/sqlite_preference_backend.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every frame writes its step to all three: a file holding two different steps lost atomicity.
constexpr const char* kKeys[] = {"step.a", "step.b", "step.c"};
constexpr int kDefaultKills = 200;
// How long a child lives: long enough to be caught opening, writing, checkpointing.
constexpr int kMaxLifeMicroseconds = 8000;
// Frames between two pauses; a pause flushes, so some kills land in a checkpoint.
constexpr int kFramesPerPause = 50;
// Frames between two questions to the console's `flush`.
constexpr int kFramesPerFlush = 3;

int KillCount() {
  const char* env = std::getenv("BINWRIGHT_CRASH_KILLS");
  const int kills = env ? std::atoi(env) : 0;
  return kills > 0 ? kills : kDefaultKills;
}

/// The game in the child process: frames until it is killed. Every few frames it asks the
/// console's `flush` how far the save has got and sends that step down `ackFd`: each frame writes
/// its own step, so the step of the committed frame must be on disk. Never returns into the test
/// framework.
[[noreturn]] void PlayUntilKilled(const fs::path& file, int ackFd) {
  try {
    engine::WorldOptions options;  // the log goes to stderr, where a failing run shows it
    options.preferences = std::make_unique<SqlitePreferenceBackend>(file);
    engine::World world(std::move(options));
    engine::Console console(world);
    const std::int64_t loaded = world.prefs().GetInt(kKeys[0]);
    for (;;) {
      const std::uint64_t frame = world.time().frameCount() + 1;
      for (const char* key : kKeys)
        world.prefs().SetInt(key, static_cast<std::int32_t>(loaded + frame));
      console.Execute("frames 1");
      if (frame % kFramesPerFlush == 0) {
        const auto answer = nlohmann::json::parse(console.Execute("flush").value_or("{}"));
        const std::int64_t step = loaded + answer.at("committedFrame").get<std::int64_t>();
        if (write(ackFd, &step, sizeof step) != sizeof step) _exit(3);
      }
      if (frame % kFramesPerPause == 0) world.Pause();
    }
  } catch (...) {
  }
  _exit(2);
}

/// What a relaunch would find, read without the backend.
struct OnDisk {
  std::string problem;  // empty when the file is sound
  std::int64_t step = 0;
};

OnDisk Inspect(const fs::path& file) {
  OnDisk result;
  if (!fs::exists(file)) return result;  // killed before the file was created
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return result;
  }
  // Leave the log as the kill left it, for the next child to recover.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const auto query = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    }
    if (rc != SQLITE_DONE && result.problem.empty()) {
      result.problem = std::string(sql) + ": " + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  };
  std::string integrity;
  query("PRAGMA integrity_check", [&](sqlite3_stmt* stmt) {
    integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  });
  if (result.problem.empty() && integrity != "ok") result.problem = "integrity check: " + integrity;

  bool hasTable = false;
  query("SELECT 1 FROM sqlite_schema WHERE name = 'prefs'",
        [&](sqlite3_stmt*) { hasTable = true; });
  std::map<std::string, std::int64_t> steps;
  if (hasTable) {
    query("SELECT key, value FROM prefs", [&](sqlite3_stmt* stmt) {
      steps[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
          sqlite3_column_int64(stmt, 1);
    });
  }
  sqlite3_close(db);
  if (!result.problem.empty()) return result;
  if (steps.empty()) return result;  // killed before the first commit
  result.step = steps.begin()->second;
  for (const char* key : kKeys) {
    const auto it = steps.find(key);
    if (it == steps.end() || it->second != result.step || steps.size() != std::size(kKeys)) {
      result.problem = "the keys hold different steps or are partly missing";
    }
  }
  return result;
}

/// Waits for the child's first acknowledged step; nothing when the child dies or hangs first.
std::optional<std::int64_t> ReadFirstAcknowledged(int fd) {
  constexpr int kPatienceMs = 10000;
  std::int64_t step = 0;
  size_t got = 0;
  while (got < sizeof step) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kPatienceMs) <= 0) return std::nullopt;
    const ssize_t n = read(fd, reinterpret_cast<char*>(&step) + got, sizeof step - got);
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
  return step;
}

/// Reads `fd` to its end: every step the child acknowledged before it died.
std::vector<std::int64_t> ReadAcknowledged(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  std::vector<std::int64_t> steps(bytes.size() / sizeof(std::int64_t));
  if (!steps.empty()) std::memcpy(steps.data(), bytes.data(), steps.size() * sizeof(std::int64_t));
  return steps;
}

/// The test's folder, removed when the test ends however it ends. Children `_exit` and never
/// run this destructor.
struct ScratchDir {
  ScratchDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  const fs::path path =
      fs::temp_directory_path() / ("binwright-store-crash-" + std::to_string(getpid()));
};

TEST(StoreCrash, AKillAtAnyMomentLeavesOneWholeStepNoOlderThanTheLastAcknowledged) {
  const ScratchDir scratch;
  const fs::path& dir = scratch.path;
  const fs::path file = dir / "save.db";

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> life(0, kMaxLifeMicroseconds);

  const int kills = KillCount();
  std::int64_t acknowledged = 0;  // the highest step any child reported committed
  for (int kill = 0; kill < kills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayUntilKilled(file, fds[1]);
    }
    close(fds[1]);
    // Half the children die at any moment from their start, opening included; the other half
    // once they are surely writing, however slow the machine.
    std::vector<std::int64_t> steps;
    if (kill % 2 == 1) {
      const std::optional<std::int64_t> first = ReadFirstAcknowledged(fds[0]);
      if (!first) ::kill(child, SIGKILL);
      ASSERT_TRUE(first) << "kill " << kill << ": the child never committed a step";
      steps.push_back(*first);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(life(random)));
    ::kill(child, SIGKILL);
    for (const std::int64_t step : ReadAcknowledged(fds[0])) steps.push_back(step);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself, status " << status;

    for (const std::int64_t step : steps) {
      // Each child goes on from what it loaded, so the steps rise across children too.
      ASSERT_GT(step, acknowledged) << "kill " << kill << ": a child started from an old save";
      acknowledged = step;
    }
    const OnDisk disk = Inspect(file);
    ASSERT_EQ(disk.problem, "") << "kill " << kill;
    ASSERT_GE(disk.step, acknowledged)
        << "kill " << kill << ": a step flush called committed was lost";
  }
  EXPECT_GT(acknowledged, 0);

  engine::Log log;
  log.SetCapture(true);
  {
    engine::PreferenceStore store(std::make_unique<SqlitePreferenceBackend>(file), log);
    EXPECT_GE(store.GetInt(kKeys[0]), acknowledged);
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
        << "no child found the file damaged: " << entry.path();
  }
}

}  // namespace
}  // namespace platform
