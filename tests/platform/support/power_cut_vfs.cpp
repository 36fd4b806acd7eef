/*
 * Simulates a power cut under SQLite: writes and truncations change a copy of the file in memory
 * and wait in a list until a sync puts them into the real file. At the operation chosen by
 * `CutAfter`, a random part of the waiting changes lands, and from then on changes, syncs, opens
 * and deletes fail until `Reboot` drops the copies, so that the next open loads what reached the
 * disk. `mutex_` guards this state; `Find`, `PowerOn`, `CutPower` and `Land` expect the caller to
 * hold it.
 */
#include "tests/platform/support/power_cut_vfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::testing {

namespace {
// Sectors a torn write is cut into; a cut sector keeps a part of what was written to it.
constexpr std::int64_t kSectorBytes = 512;
}  // namespace

PowerCutVfs::PowerCutVfs(std::uint32_t seed) : LayeredVfs("binwright-power-cut"), random_(seed) {}

void PowerCutVfs::CutAfter(std::uint64_t operations) {
  std::lock_guard lock(mutex_);
  // With 10 operations done, `CutAfter(3)` gives 13: operations 11 and 12 succeed, and the 13th
  // cuts the power and fails itself.
  cutAt_ = operations_ + operations;
}

void PowerCutVfs::Reboot() {
  std::lock_guard lock(mutex_);
  files_.clear();
  cut_ = false;
  // The counter runs on and is raised before it is compared, so 0 means no cut is planned.
  cutAt_ = 0;
}

bool PowerCutVfs::cut() const {
  std::lock_guard lock(mutex_);
  return cut_;
}

std::uint64_t PowerCutVfs::operations() const {
  std::lock_guard lock(mutex_);
  return operations_;
}

PowerCutVfs::Cached* PowerCutVfs::Find(const File& file) {
  if (!file.name) return nullptr;
  const auto it = files_.find(file.name);
  return it == files_.end() ? nullptr : &it->second;
}

int PowerCutVfs::Opened(File& file) {
  std::lock_guard lock(mutex_);
  if (cut_) return SQLITE_CANTOPEN;
  // A second connection shares the copy; reloading from disk would lose writes not yet synced.
  if (!file.name || files_.contains(file.name)) return SQLITE_OK;
  // The cache starts as the disk is.
  sqlite3_int64 size = 0;
  // The base versions are named outright because this class's overrides would lock `mutex_` again.
  int rc = LayeredVfs::FileSize(file, &size);
  Cached cached;
  cached.bytes.resize(static_cast<std::size_t>(size));
  if (rc == SQLITE_OK && size > 0) {
    rc = LayeredVfs::Read(file, cached.bytes.data(), static_cast<int>(size), 0);
  }
  if (rc == SQLITE_OK) files_.emplace(file.name, std::move(cached));
  return rc;
}

int PowerCutVfs::Read(File& file, void* data, int amount, sqlite3_int64 offset) {
  std::lock_guard lock(mutex_);
  const Cached* cached = Find(file);
  if (!cached) return LayeredVfs::Read(file, data, amount, offset);
  const auto size = static_cast<std::int64_t>(cached->bytes.size());
  // With 100 bytes cached, reading 50 at offset 80 copies 20, zeroes the other 30 and reports a
  // short read; SQLite relies on those zeros. At offset 200 the difference is negative and clamps
  // to 0.
  const std::int64_t available = std::clamp<std::int64_t>(size - offset, 0, amount);
  std::memcpy(data, cached->bytes.data() + std::min<std::int64_t>(offset, size),
              static_cast<std::size_t>(available));
  if (available == amount) return SQLITE_OK;
  std::memset(static_cast<char*>(data) + available, 0,
              static_cast<std::size_t>(amount - available));
  return SQLITE_IOERR_SHORT_READ;
}

int PowerCutVfs::Write(File& file, const void* data, int amount, sqlite3_int64 offset) {
  std::lock_guard lock(mutex_);
  Cached* cached = Find(file);
  if (!cached) return LayeredVfs::Write(file, data, amount, offset);
  // Checked before anything changes, so the write that meets the cut is in neither the copy nor
  // the list.
  if (!PowerOn()) return SQLITE_IOERR_WRITE;
  const auto end = static_cast<std::size_t>(offset + amount);
  if (cached->bytes.size() < end) cached->bytes.resize(end);
  std::memcpy(cached->bytes.data() + offset, data, static_cast<std::size_t>(amount));
  cached->unsynced.push_back({offset, std::string(static_cast<const char*>(data), amount)});
  return SQLITE_OK;
}

int PowerCutVfs::Truncate(File& file, sqlite3_int64 size) {
  std::lock_guard lock(mutex_);
  Cached* cached = Find(file);
  if (!cached) return LayeredVfs::Truncate(file, size);
  if (!PowerOn()) return SQLITE_IOERR_TRUNCATE;
  if (static_cast<std::int64_t>(cached->bytes.size()) > size) {
    cached->bytes.resize(static_cast<std::size_t>(size));
  }
  // Empty data marks a truncation, with the new size in `offset`; `Land` tells it from a write by
  // this.
  cached->unsynced.push_back({size, {}});
  return SQLITE_OK;
}

int PowerCutVfs::Sync(File& file, int) {
  std::lock_guard lock(mutex_);
  Cached* cached = Find(file);
  if (!cached) return SQLITE_OK;
  if (!PowerOn()) return SQLITE_IOERR_FSYNC;
  // Landed in the order they were made, so where writes overlap the later one wins.
  for (const Change& change : cached->unsynced) Land(file.name, change, /*torn=*/false);
  cached->unsynced.clear();
  return SQLITE_OK;
}

int PowerCutVfs::FileSize(File& file, sqlite3_int64* size) {
  std::lock_guard lock(mutex_);
  const Cached* cached = Find(file);
  if (!cached) return LayeredVfs::FileSize(file, size);
  *size = static_cast<sqlite3_int64>(cached->bytes.size());
  return SQLITE_OK;
}

int PowerCutVfs::Fetch(File&, sqlite3_int64, int, void** out) {
  *out = nullptr;  // no memory-mapped reads past the cache: SQLite reads instead
  return SQLITE_OK;
}

int PowerCutVfs::Delete(const char* name, int syncFolder) {
  {
    std::lock_guard lock(mutex_);
    if (cut_) return SQLITE_IOERR_DELETE;
    // Drops the unsynced changes too. A delete reaches the disk at once and does not count as an
    // operation.
    files_.erase(name);
  }
  return LayeredVfs::Delete(name, syncFolder);
}

bool PowerCutVfs::PowerOn() {
  if (cut_) return false;
  if (++operations_ != cutAt_) return true;
  CutPower();
  return false;
}

void PowerCutVfs::CutPower() {
  cut_ = true;
  for (auto& [path, cached] : files_) {
    std::vector<Change>& changes = cached.unsynced;
    // Without a sync no order is promised, so any subset may land, in any order. Of 4 changes,
    // drawing 2 lands the first two after the shuffle, each torn with a chance of one in three.
    std::shuffle(changes.begin(), changes.end(), random_);
    const auto kept = std::uniform_int_distribution<std::size_t>(0, changes.size())(random_);
    for (std::size_t i = 0; i < kept; ++i) {
      Land(path, changes[i], std::uniform_int_distribution<int>(0, 2)(random_) == 0);
    }
    changes.clear();
  }
}

void PowerCutVfs::Land(const std::string& path, const Change& change, bool torn) {
  const int fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) return;  // deleted since
  if (change.data.empty()) {
    if (ftruncate(fd, change.offset) != 0) std::abort();
  } else if (!torn) {
    if (pwrite(fd, change.data.data(), change.data.size(), change.offset) !=
        static_cast<ssize_t>(change.data.size())) {
      std::abort();
    }
  } else {
    // Each sector lands or not; the sector the power went in lands in part.
    const auto size = static_cast<std::int64_t>(change.data.size());
    // Sectors are counted from the start of the change: 1200 bytes make pieces of 512, 512 and
    // 176. Each is skipped half the time, and one in four of the rest is cut to between 1 byte and
    // its full length.
    for (std::int64_t at = 0; at < size; at += kSectorBytes) {
      std::int64_t length = std::min(kSectorBytes, size - at);
      if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) continue;
      if (std::uniform_int_distribution<int>(0, 3)(random_) == 0) {
        length = std::uniform_int_distribution<std::int64_t>(1, length)(random_);
      }
      if (pwrite(fd, change.data.data() + at, static_cast<std::size_t>(length),
                 change.offset + at) != length) {
        std::abort();
      }
    }
  }
  close(fd);
}

}  // namespace platform::testing
