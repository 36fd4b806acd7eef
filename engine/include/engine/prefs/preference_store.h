#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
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

  /// The key's integer; a float there (an older or foreign writer) is read when it is integral
  /// and in range. None when the key is absent or its float is not such a number. A value of the
  /// other type is logged once per key, and stays stored until the key is written.
  std::optional<std::int32_t> FindInt(std::string_view key) const;
  /// The key's float; an integer there is read when a float holds it exactly. None otherwise, as
  /// `FindInt`.
  std::optional<float> FindFloat(std::string_view key) const;
  /// `FindInt`, or 0.
  std::int32_t GetInt(std::string_view key) const;
  /// `FindFloat`, or 0.0.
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
  /// Logs, once per key, that `key` was read as the other type.
  void WarnOtherType(std::string_view key, std::string_view what) const;

  Log& log_;
  std::unique_ptr<PreferenceBackend> backend_;
  PreferenceMap values_;
  PreferenceBatch pending_;
  mutable std::set<std::string, std::less<>> warnedKeys_;
  std::uint64_t frame_ = 0;         // the newest frame committed
  std::uint64_t writtenFrame_ = 0;  // the newest frame that handed the backend a batch
};

}  // namespace engine
