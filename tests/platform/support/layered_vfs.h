#pragma once

#include <sqlite3.h>

namespace platform::testing {

/// A file system over SQLite's default one, registered as the default while it lives, from
/// SQLite's documented VFS interface. Every call on a file goes to a virtual below, which passes
/// it to the real file unless a test's layer overrides it.
class LayeredVfs {
 public:
  explicit LayeredVfs(const char* name);
  virtual ~LayeredVfs();
  LayeredVfs(const LayeredVfs&) = delete;
  LayeredVfs& operator=(const LayeredVfs&) = delete;

  /// What SQLite holds of an open file: the layer's part, then the real file's.
  struct File {
    sqlite3_file base;
    LayeredVfs* vfs;
    sqlite3_file* real;
    const char* name;  // SQLite keeps it valid while the file is open; null for temporary files
  };

 protected:
  virtual int Opened(File&) { return SQLITE_OK; }
  virtual int Close(File& file);
  virtual int Read(File& file, void* data, int amount, sqlite3_int64 offset);
  virtual int Write(File& file, const void* data, int amount, sqlite3_int64 offset);
  virtual int Truncate(File& file, sqlite3_int64 size);
  virtual int Sync(File& file, int flags);
  virtual int FileSize(File& file, sqlite3_int64* size);
  virtual int Fetch(File& file, sqlite3_int64 offset, int amount, void** out);
  virtual int Delete(const char* name, int syncFolder);

  sqlite3_vfs* real() const { return real_; }

 private:
  static int OpenFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                      int* outFlags);
  static const sqlite3_io_methods kMethods;

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace platform::testing
