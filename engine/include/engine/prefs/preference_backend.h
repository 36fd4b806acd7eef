#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Log;

/// A stored value: the store keeps 32-bit integers and 32-bit floats, each under its own type.
using PreferenceValue = std::variant<std::int32_t, float>;
/// Every key of a store, sorted.
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

/// The changes of one or more frames, to be written as one whole.
struct PreferenceBatch {
  /// Every key was deleted before `changes` were made.
  bool clearAll = false;
  /// The last value written to each key, or nothing where the key was deleted.
  std::map<std::string, std::optional<PreferenceValue>, std::less<>> changes;
  /// The newest frame whose writes it holds (the world's frame count); 0 before the first frame.
  std::uint64_t frame = 0;

  bool empty() const { return !clearAll && changes.empty(); }
  /// Lays `newer` on top of this batch, as if both had been written in order.
  void Merge(PreferenceBatch&& newer);
};

/// How far a backend's stored copy has got, as the `frame` of the newest batch it holds.
struct PreferenceProgress {
  std::uint64_t committed = 0;  // stored: it outlives the game being killed
  std::uint64_t synced = 0;     // on the disk itself: it outlives a power cut too
};

/// Where a `PreferenceStore` keeps its values between launches.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;

  /// Loads every stored key. A store that cannot be read is reported on `log` and treated as empty;
  /// this never fails. `log` outlives the backend.
  virtual PreferenceMap Open(Log& log) = 0;
  /// Writes `batch` as one whole: after a crash at any moment either all of it or none of it is
  /// there. A backend that cannot write keeps the batch and tries again at the next call; it
  /// reports the failure once on the log given to `Open`, and once more when writing works again.
  virtual void Write(PreferenceBatch batch) = 0;
  /// Makes everything written so far durable (the game pauses or quits). Blocks until done.
  virtual void Flush() = 0;
  /// Waits until every batch written so far has been tried, without making it durable, and says
  /// how far the stored copy has got; 0 where nothing has been stored.
  virtual PreferenceProgress WaitCommitted() = 0;
  /// False where nothing outlives the run (memory, a save that could not be opened, or one
  /// another copy of the game holds). Known once `Open` has returned.
  virtual bool keepsAcrossRuns() const = 0;
};

/// Keeps values in memory only: for tests and for `--memory` runs.
class MemoryPreferenceBackend final : public PreferenceBackend {
 public:
  MemoryPreferenceBackend() = default;
  explicit MemoryPreferenceBackend(PreferenceMap initial) : stored_(std::move(initial)) {}

  PreferenceMap Open(Log&) override { return stored_; }
  void Write(PreferenceBatch batch) override;
  void Flush() override {}
  /// Everything is stored as soon as it is written.
  PreferenceProgress WaitCommitted() override { return {lastFrame_, lastFrame_}; }
  bool keepsAcrossRuns() const override { return false; }

  const PreferenceMap& stored() const { return stored_; }
  int writes() const { return writes_; }

 private:
  PreferenceMap stored_;
  int writes_ = 0;
  std::uint64_t lastFrame_ = 0;
};

/// Applies `batch` to `map`.
void ApplyBatch(const PreferenceBatch& batch, PreferenceMap& map);

}  // namespace engine
