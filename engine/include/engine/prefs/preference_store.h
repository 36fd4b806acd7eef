#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/prefs/preference_backend.h"

namespace engine {

/// The game's key-value save. Reads come from memory; the writes of a frame are handed to the
/// backend as one batch by `Commit`, which the world calls at the end of every frame.
class PreferenceStore {
 public:
  /// Opens `backend` (memory when null) and loads every key. `log` outlives the store.
  PreferenceStore(std::unique_ptr<PreferenceBackend> backend, Log& log);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The key's integer, or 0 when it is absent or holds a float.
  std::int32_t GetInt(std::string_view key) const;
  /// The key's float, or 0.0 when it is absent or holds an integer.
  float GetFloat(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Every key and value, sorted by key.
  const PreferenceMap& entries() const { return values_; }

  /// Hands this frame's writes to the backend as one batch. `frame` is the world's frame count;
  /// writes made between frames (0) count as the last frame's.
  void Commit(std::uint64_t frame = 0);
  /// Commits, then makes everything durable: the game pauses or quits.
  void Flush();
  /// Commits, then waits until the backend has tried everything; every frame up to the
  /// progress's figures is stored (`committed`) and on the disk itself (`synced`).
  PreferenceProgress WaitCommitted();
  /// False where nothing outlives this run.
  bool keepsAcrossRuns() const { return backend_->keepsAcrossRuns(); }

 private:
  void Set(std::string_view key, PreferenceValue value);

  std::unique_ptr<PreferenceBackend> backend_;
  PreferenceMap values_;
  PreferenceBatch pending_;
  std::uint64_t frame_ = 0;         // the newest frame committed
  std::uint64_t writtenFrame_ = 0;  // the newest frame that handed the backend a batch
};

}  // namespace engine
