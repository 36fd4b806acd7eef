#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// An exclusive advisory lock on `<save>.lock`, beside the save, held while this object lives:
/// two copies of the game writing one save would each overwrite the other's progress. The lock
/// file is never deleted; a lock left by a copy that died goes with its process.
class SaveLock {
 public:
  enum class Result {
    kHeld,         // this copy may write the save
    kTaken,        // another copy of the game holds it
    kUnavailable,  // the lock file cannot be opened: nothing is known of other copies
  };

  SaveLock() = default;
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  /// Tries once, without waiting; `error` says why on `kUnavailable`.
  Result Acquire(const std::filesystem::path& save, std::string& error);
  /// `<save>.lock`.
  static std::filesystem::path PathFor(const std::filesystem::path& save);

 private:
  int fd_ = -1;
};

}  // namespace platform
