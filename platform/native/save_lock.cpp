#include "platform/native/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

SaveLock::~SaveLock() {
  if (fd_ >= 0) close(fd_);
}

std::filesystem::path SaveLock::PathFor(const std::filesystem::path& save) {
  std::filesystem::path lock = save;
  lock += ".lock";
  return lock;
}

SaveLock::Result SaveLock::Acquire(const std::filesystem::path& save, std::string& error) {
  const std::filesystem::path path = PathFor(save);
  // Not inherited by programs the game starts: they would hold the lock after the game ends.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock left from an earlier run can be taken through a read-only file.
  if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path.string() + ": " + std::strerror(errno);
    return Result::kUnavailable;
  }
  // flock belongs to this open file, so a second backend in this process is refused too.
  int locked;
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    const int reason = errno;
    close(fd);
    if (reason == EWOULDBLOCK) return Result::kTaken;
    error = path.string() + ": " + std::strerror(reason);
    return Result::kUnavailable;
  }
  fd_ = fd;
  return Result::kHeld;
}

}  // namespace platform
