#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/support/layered_vfs.h"

namespace platform::testing {

/// A disk with a cache that a power cut empties. Writes and truncations are kept in memory, as
/// the operating system's cache keeps them, and reach the real file only when the file is
/// synced. When the power is cut, what was not synced is dropped, reordered, or torn (some
/// sectors written, the last of them in part) on its way to the real file, and every later
/// write, sync or delete fails as a dead machine's would, until `Reboot`.
class PowerCutVfs final : public LayeredVfs {
 public:
  explicit PowerCutVfs(std::uint32_t seed);

  /// The power goes at the `operations`-th write, truncation or sync from now (1 = the next).
  void CutAfter(std::uint64_t operations);
  /// As after switching the machine on again: the cache is empty, the files are as the cut left
  /// them. Call it once nothing has a file open.
  void Reboot();
  bool cut() const;
  /// Writes, truncations and syncs since construction.
  std::uint64_t operations() const;

 private:
  /// One change the cache holds for a file: a write, or a truncation when `data` is empty.
  struct Change {
    std::int64_t offset;
    std::string data;
  };
  /// A file as programs see it, and what of that the disk does not have yet.
  struct Cached {
    std::string bytes;
    std::vector<Change> unsynced;
  };

  int Opened(File& file) override;
  int Read(File& file, void* data, int amount, sqlite3_int64 offset) override;
  int Write(File& file, const void* data, int amount, sqlite3_int64 offset) override;
  int Truncate(File& file, sqlite3_int64 size) override;
  int Sync(File& file, int flags) override;
  int FileSize(File& file, sqlite3_int64* size) override;
  int Fetch(File& file, sqlite3_int64 offset, int amount, void** out) override;
  int Delete(const char* name, int syncFolder) override;

  /// Counts one operation; false when the power is (now) off. Call with `mutex_` held.
  bool PowerOn();
  void CutPower();
  /// Puts `change` on the real file, whole or torn.
  void Land(const std::string& path, const Change& change, bool torn);
  Cached* Find(const File& file);

  mutable std::mutex mutex_;  // the writer thread and the main thread both reach files
  std::mt19937 random_;
  std::map<std::string, Cached> files_;
  std::uint64_t operations_ = 0;
  std::uint64_t cutAt_ = 0;  // 0: never
  bool cut_ = false;
};

}  // namespace platform::testing
