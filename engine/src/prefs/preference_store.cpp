#include "engine/prefs/preference_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/charconv.h"
#include "engine/core/log.h"
#include "engine/core/quote.h"

namespace engine {

namespace {
/// Equal to the bit, so that -0.0 replaces 0.0 and a NaN is written once.
bool SameBits(const PreferenceValue& a, const PreferenceValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    // The builtin behind std::bit_cast, which the web toolchain's library lacks.
    return __builtin_bit_cast(std::uint32_t, *f) ==
           __builtin_bit_cast(std::uint32_t, std::get<float>(b));
  }
  return std::get<std::int32_t>(a) == std::get<std::int32_t>(b);
}

/// `value` as an int when it is integral and in range.
std::optional<std::int32_t> ExactInt(float value) {
  // Both bounds are powers of two, exact in a float; a NaN fails every test.
  if (!(value >= -2147483648.0f && value < 2147483648.0f) || std::trunc(value) != value) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

/// `value` as a float when a float holds it exactly (every int up to 2^24, beyond that only some).
std::optional<float> ExactFloat(std::int32_t value) {
  const auto converted = static_cast<float>(value);
  if (static_cast<double>(converted) != static_cast<double>(value)) return std::nullopt;
  return converted;
}
}  // namespace

void PreferenceBatch::Merge(PreferenceBatch&& newer) {
  if (newer.clearAll) {
    clearAll = true;
    changes.clear();
  }
  for (auto& [key, value] : newer.changes) changes.insert_or_assign(key, value);
  frame = std::max(frame, newer.frame);
}

void ApplyBatch(const PreferenceBatch& batch, PreferenceMap& map) {
  if (batch.clearAll) map.clear();
  for (const auto& [key, value] : batch.changes) {
    if (value) {
      map.insert_or_assign(key, *value);
    } else if (auto it = map.find(key); it != map.end()) {
      map.erase(it);
    }
  }
}

void MemoryPreferenceBackend::Write(PreferenceBatch batch) {
  ApplyBatch(batch, stored_);
  ++writes_;
  lastFrame_ = batch.frame;
}

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend, Log& log)
    : log_(log),
      backend_(backend ? std::move(backend) : std::make_unique<MemoryPreferenceBackend>()),
      values_(backend_->Open(log)) {}

PreferenceStore::~PreferenceStore() { Flush(); }

std::optional<std::int32_t> PreferenceStore::FindInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  const float stored = std::get<float>(it->second);
  const std::optional<std::int32_t> read = ExactInt(stored);
  WarnOtherType(key,
                "holds the float " + FloatText(stored) +
                    (read ? ", read as an integer" : ", which is no integer; using the default"));
  return read;
}

std::optional<float> PreferenceStore::FindFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* value = std::get_if<float>(&it->second)) return *value;
  const std::int32_t stored = std::get<std::int32_t>(it->second);
  const std::optional<float> read = ExactFloat(stored);
  WarnOtherType(key,
                "holds the integer " + std::to_string(stored) +
                    (read ? ", read as a float" : ", which no float holds; using the default"));
  return read;
}

std::int32_t PreferenceStore::GetInt(std::string_view key) const {
  return FindInt(key).value_or(0);
}

float PreferenceStore::GetFloat(std::string_view key) const {
  return FindFloat(key).value_or(0.0f);
}

void PreferenceStore::WarnOtherType(std::string_view key, std::string_view what) const {
  if (!warnedKeys_.emplace(key).second) return;
  log_.Warning("prefs: " + Quote(key) + " " + std::string(what));
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  // Pay pads write the same key every physics step; an unchanged value costs no write.
  if (it != values_.end() && SameBits(it->second, value)) return;
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  pending_.changes.insert_or_assign(std::string(key), value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_.changes.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  pending_.clearAll = true;
  pending_.changes.clear();
}

void PreferenceStore::Commit(std::uint64_t frame) {
  frame_ = std::max(frame_, frame);
  if (pending_.empty()) return;
  pending_.frame = frame_;
  writtenFrame_ = frame_;
  backend_->Write(std::move(pending_));
  pending_ = {};
}

void PreferenceStore::Flush() {
  Commit();
  backend_->Flush();
}

PreferenceProgress PreferenceStore::WaitCommitted() {
  Commit();
  const PreferenceProgress stored = backend_->WaitCommitted();
  // The frames after the last batch changed nothing: once that batch is stored, so are they.
  const auto through = [this](std::uint64_t frame) {
    return frame >= writtenFrame_ ? frame_ : frame;
  };
  return {through(stored.committed), through(stored.synced)};
}

}  // namespace engine
