/*
 * Puts a layer between SQLite and its default file system by registering a copied `sqlite3_vfs`
 * with its own open and delete. Opening a file builds a `File` with the real file right behind it
 * in memory and hands SQLite `kMethods`. Later calls on the file come in through that table, which
 * finds the `File` and calls a virtual of the layer or the real file's own method. Close all
 * connections before destroying the layer, since their files point back to it.
 */
#include "tests/platform/support/layered_vfs.h"

namespace platform::testing {

namespace {
/// The layer's view of a file SQLite calls with, and the real file under it.
LayeredVfs::File& Of(sqlite3_file* file) { return *reinterpret_cast<LayeredVfs::File*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }
const sqlite3_io_methods& M(sqlite3_file* file) { return *Real(file)->pMethods; }
}  // namespace

LayeredVfs::LayeredVfs(const char* name) {
  // Looked up before registering, so this is the previous default and not the layer itself. A
  // second layer would wrap the first and must be destroyed before it.
  real_ = sqlite3_vfs_find(nullptr);
  vfs_ = *real_;
  // SQLite allocates this many bytes per open file. With a 32-byte `File` and a real file of 120
  // bytes it allocates 152, and the real part starts at byte 32.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  // Only the pointer is kept, so the name must outlive the layer.
  vfs_.zName = name;
  vfs_.pNext = nullptr;
  vfs_.pAppData = this;
  vfs_.xOpen = &OpenFile;
  vfs_.xDelete = [](sqlite3_vfs* vfs, const char* path, int syncFolder) {
    return static_cast<LayeredVfs*>(vfs->pAppData)->Delete(path, syncFolder);
  };
  sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
}

LayeredVfs::~LayeredVfs() {
  sqlite3_vfs_unregister(&vfs_);
  // SQLite allows registering a VFS again; here it just makes the real one the default.
  sqlite3_vfs_register(real_, /*makeDflt=*/1);
}

int LayeredVfs::OpenFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                         int* outFlags) {
  auto* layer = static_cast<LayeredVfs*>(vfs->pAppData);
  auto* wrapper = reinterpret_cast<LayeredVfs::File*>(file);
  wrapper->vfs = layer;
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  wrapper->name = name;
  // The real open gets `real_`, not `vfs`, whose `pAppData` now holds the layer.
  int rc = layer->real_->xOpen(layer->real_, name, wrapper->real, flags, outFlags);
  // SQLite calls `xClose` whenever `pMethods` is set, even after a failed open. So a refusal from
  // `Opened` still gets the real file closed, while null says there is nothing to close.
  wrapper->base.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
  if (rc == SQLITE_OK) rc = layer->Opened(*wrapper);
  return rc;
}

int LayeredVfs::Close(File& f) { return f.real->pMethods->xClose(f.real); }
int LayeredVfs::Read(File& f, void* data, int amount, sqlite3_int64 offset) {
  return f.real->pMethods->xRead(f.real, data, amount, offset);
}
int LayeredVfs::Write(File& f, const void* data, int amount, sqlite3_int64 offset) {
  return f.real->pMethods->xWrite(f.real, data, amount, offset);
}
int LayeredVfs::Truncate(File& f, sqlite3_int64 size) {
  return f.real->pMethods->xTruncate(f.real, size);
}
int LayeredVfs::Sync(File& f, int flags) { return f.real->pMethods->xSync(f.real, flags); }
int LayeredVfs::FileSize(File& f, sqlite3_int64* size) {
  return f.real->pMethods->xFileSize(f.real, size);
}
int LayeredVfs::Fetch(File& f, sqlite3_int64 offset, int amount, void** out) {
  return f.real->pMethods->xFetch(f.real, offset, amount, out);
}
int LayeredVfs::Delete(const char* name, int syncFolder) {
  return real_->xDelete(real_, name, syncFolder);
}

// The table SQLite calls through: what a layer may change goes to its virtuals, the rest (locks,
// shared memory) to the real file.
const sqlite3_io_methods LayeredVfs::kMethods = {
    3,
    [](sqlite3_file* f) { return Of(f).vfs->Close(Of(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      return Of(f).vfs->Read(Of(f), data, amount, offset);
    },
    [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
      return Of(f).vfs->Write(Of(f), data, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Of(f).vfs->Truncate(Of(f), size); },
    [](sqlite3_file* f, int flags) { return Of(f).vfs->Sync(Of(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return Of(f).vfs->FileSize(Of(f), size); },
    [](sqlite3_file* f, int level) { return M(f).xLock(Real(f), level); },
    [](sqlite3_file* f, int level) { return M(f).xUnlock(Real(f), level); },
    [](sqlite3_file* f, int* out) { return M(f).xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return M(f).xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return M(f).xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return M(f).xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return M(f).xShmMap(Real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
      return M(f).xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { M(f).xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return M(f).xShmUnmap(Real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
      return Of(f).vfs->Fetch(Of(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
      // Not a virtual: a page that came from the real `xFetch` goes back to the real file.
      return M(f).xUnfetch(Real(f), offset, page);
    },
};

}  // namespace platform::testing
