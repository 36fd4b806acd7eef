#include "engine/prefs/preference_store.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"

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
    : backend_(backend ? std::move(backend) : std::make_unique<MemoryPreferenceBackend>()),
      values_(backend_->Open(log)) {}

PreferenceStore::~PreferenceStore() { Flush(); }

std::int32_t PreferenceStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : 0;
}

float PreferenceStore::GetFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const auto* value = std::get_if<float>(&it->second);
  return value ? *value : 0.0f;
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
