/*
 * Pins down how a preference store holds typed values and when it passes changes on. Sets and
 * deletes show up in reads at once but gather until Commit, which sends them as one batch, while
 * Flush and destruction commit first. Most tests put a recording backend behind the store and
 * inspect the batches it was handed. Those about what is finally kept use the memory backend. The
 * log is shared by the fixture, since some reads must warn and others must stay silent.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

/// What a recording backend was handed. Lives outside the store, which owns the backend.
struct BackendRecord {
  std::vector<PreferenceBatch> writes;
  int flushes = 0;
};

// Applies nothing it is given: Open returns the initial map and Write only appends, so a test sees
// exactly what the store sent. The store owns the backend, so the record is held by reference and
// must outlive the store.
class RecordingBackend final : public PreferenceBackend {
 public:
  RecordingBackend(BackendRecord& record, PreferenceMap initial)
      : record_(record), initial_(std::move(initial)) {}

  PreferenceMap Open(Log&) override { return initial_; }
  void Write(PreferenceBatch batch) override { record_.writes.push_back(std::move(batch)); }
  void Flush() override { ++record_.flushes; }
  PreferenceProgress WaitCommitted() override { return {}; }
  bool keepsAcrossRuns() const override { return true; }

 private:
  BackendRecord& record_;
  PreferenceMap initial_;
};

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Capture lets the tests read the logged lines back through lines() and Contains.
  PreferenceStoreTest() { log_.SetCapture(true); }

  std::unique_ptr<PreferenceStore> MakeStore(PreferenceMap initial = {}) {
    return std::make_unique<PreferenceStore>(
        std::make_unique<RecordingBackend>(record_, std::move(initial)), log_);
  }

  Log log_;
  BackendRecord record_;
};

using Change = std::optional<PreferenceValue>;

// Compares bits because == calls 0.0 and -0.0 equal, which would hide a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PreferenceStoreTest, AbsentKeysReadAsNothingAndZero) {
  auto store = MakeStore({{"coins", 7}, {"volume", 0.25f}});
  for (const char* key : {"absent", ""}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_EQ(store->FindInt(key), std::nullopt);
    EXPECT_EQ(store->FindFloat(key), std::nullopt);
    EXPECT_EQ(store->GetInt(key), 0);
    EXPECT_EQ(store->GetFloat(key), 0.0f);
  }
  EXPECT_EQ(store->GetInt("coins"), 7);
  EXPECT_EQ(store->GetFloat("volume"), 0.25f);
  // Reads of absent keys stay silent as well, since both kinds were made above.
  EXPECT_TRUE(log_.lines().empty()) << "reads of the stored type are not logged";
}

TEST_F(PreferenceStoreTest, AValueOfTheOtherTypeReadsByItsValueOnlyWhenItConvertsExactly) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    PreferenceValue stored;
    std::optional<std::int32_t> asInt;  // for a stored float
    std::optional<float> asFloat;       // for a stored int
  } rows[] = {
      {"money saved as an int", 1500, 1500, 1500.0f},
      {"2^24, the last int every float step holds", 16777216, 16777216, 16777216.0f},
      {"2^24 + 1 has no float", 16777217, 16777217, std::nullopt},
      {"the lowest int is a power of two", kMin, kMin, -2147483648.0f},
      {"the highest int rounds up to 2^31", kMax, kMax, std::nullopt},
      {"a count saved as a float", 5.0f, 5, 5.0f},
      {"minus zero", -0.0f, 0, -0.0f},
      {"a fraction", 2.5f, std::nullopt, 2.5f},
      {"2^31 is past the int range", 2147483648.0f, std::nullopt, 2147483648.0f},
      {"-2^31 is the lowest int", -2147483648.0f, kMin, -2147483648.0f},
      {"huge", 1e30f, std::nullopt, 1e30f},
      {"infinity", inf, std::nullopt, inf},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto store = MakeStore({{"key", row.stored}});
    EXPECT_EQ(store->FindInt("key"), row.asInt);
    // Get is Find with zero in place of nothing, so a failed conversion and an absent key give the
    // same answer here.
    EXPECT_EQ(store->GetInt("key"), row.asInt.value_or(0));
    // This compares with ==, so the sign of minus zero is not checked here. The limits test below
    // does that bit by bit.
    EXPECT_EQ(store->FindFloat("key"), row.asFloat);
    EXPECT_EQ(store->GetFloat("key"), row.asFloat.value_or(0.0f));
  }
  // Kept out of the table because NaN is unequal to itself, so the float comparisons there would
  // fail even for a right answer.
  auto store = MakeStore({{"key", std::nanf("")}});
  EXPECT_EQ(store->FindInt("key"), std::nullopt);
}

TEST_F(PreferenceStoreTest, AValueOfTheOtherTypeIsLoggedOncePerKeyAndKeptUntilTheKeyIsWritten) {
  // A key as long as a damaged or hostile save may hold is quoted cut, not logged whole.
  const std::string longKey(100'000, 'k');
  auto store = MakeStore({{"money", 1500}, {"count", 2.5f}, {longKey, 0.5f}});
  // Nine reads in all, three per key, yet only the first of each key may log.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store->GetFloat("money"), 1500.0f);
    EXPECT_EQ(store->GetInt("count"), 0);
    EXPECT_EQ(store->GetInt(longKey), 0);
  }
  ASSERT_EQ(log_.lines().size(), 3u);
  EXPECT_EQ(log_.lines()[0].level, Log::Level::kWarning);
  EXPECT_TRUE(log_.Contains("'money' holds the integer 1500, read as a float"));
  EXPECT_TRUE(log_.Contains("'count' holds the float 2.5, which is no integer"));
  EXPECT_TRUE(log_.Contains("...' (100000 bytes) holds the float 0.5"));
  EXPECT_LT(log_.lines()[2].text.size(), 200u);

  store->Commit();
  EXPECT_TRUE(record_.writes.empty()) << "reading repairs nothing behind the game's back";
  EXPECT_EQ(store->entries().at("money"), PreferenceValue(1500));
  EXPECT_EQ(store->entries().at("count"), PreferenceValue(2.5f));

  // The number is the same but the type changes from int to float, so this counts as a change and
  // is written.
  store->SetFloat("money", 1500.0f);
  store->Commit();
  ASSERT_EQ(record_.writes.size(), 1u);
  EXPECT_EQ(record_.writes[0].changes.at("money"), Change(1500.0f));
}

TEST_F(PreferenceStoreTest, LimitsKeepTheirExactValueAndTypeThroughABackend) {
  const std::vector<std::pair<std::string, PreferenceValue>> values = {
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"int.minusOne", -1},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.smallestNormal", std::numeric_limits<float>::min()},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.minusZero", -0.0f},
      {"float.tenth", 0.1f},
  };
  // The raw pointer is kept to look into the backend after the store has taken ownership. It is
  // valid only while writer lives.
  auto* memory = new MemoryPreferenceBackend();
  PreferenceStore writer(std::unique_ptr<PreferenceBackend>(memory), log_);
  for (const auto& [key, value] : values) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      writer.SetInt(key, *number);
    } else {
      writer.SetFloat(key, std::get<float>(value));
    }
  }
  // Without this the values would still be pending in the writer and the reader below would start
  // empty.
  writer.Commit();

  PreferenceStore reader(std::make_unique<MemoryPreferenceBackend>(memory->stored()), log_);
  ASSERT_EQ(reader.entries().size(), values.size());
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(reader.HasKey(key));
    // The index tells which alternative the variant holds, so an int that came back as an equal
    // float would fail.
    EXPECT_EQ(reader.entries().find(key)->second.index(), value.index());
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      EXPECT_EQ(reader.GetInt(key), *number);
    } else {
      EXPECT_TRUE(SameBits(reader.GetFloat(key), std::get<float>(value)));
    }
  }
}

TEST_F(PreferenceStoreTest, SettingTheOtherTypeReplacesTheKey) {
  auto store = MakeStore({{"speed", 3}});
  store->SetFloat("speed", 3.0f);
  EXPECT_EQ(store->entries().at("speed"), PreferenceValue(3.0f));
  EXPECT_EQ(store->GetFloat("speed"), 3.0f);
  store->Commit();
  ASSERT_EQ(record_.writes.size(), 1u);
  EXPECT_EQ(record_.writes[0].changes.at("speed"), Change(3.0f));
}

TEST_F(PreferenceStoreTest, OneFramesWritesReachTheBackendAsOneBatchWithTheLastValues) {
  auto store = MakeStore();
  store->SetInt("coins", 1);
  store->SetInt("coins", 2);
  store->SetFloat("time", 0.5f);
  store->SetInt("doomed", 9);
  // The key never reached the backend, yet its deletion is still sent: the store keeps the last
  // change per key, and an empty optional means delete.
  store->DeleteKey("doomed");
  EXPECT_TRUE(record_.writes.empty()) << "writes reach the backend only at the end of the frame";

  store->Commit();
  ASSERT_EQ(record_.writes.size(), 1u);
  const PreferenceBatch& batch = record_.writes[0];
  EXPECT_FALSE(batch.clearAll);
  EXPECT_EQ(batch.changes.size(), 3u);
  EXPECT_EQ(batch.changes.at("coins"), Change(2));
  EXPECT_EQ(batch.changes.at("time"), Change(0.5f));
  EXPECT_EQ(batch.changes.at("doomed"), std::nullopt);

  store->Commit();
  EXPECT_EQ(record_.writes.size(), 1u) << "a frame without changes writes nothing";
  store->SetInt("coins", 3);
  store->Commit();
  ASSERT_EQ(record_.writes.size(), 2u);
  // Commit must empty the pending changes, or coins, time and doomed would travel again with every
  // later frame.
  EXPECT_EQ(record_.writes[1].changes.size(), 1u) << "the second frame carries only its own write";
}

TEST_F(PreferenceStoreTest, UnchangedValuesAreNotWrittenAgain) {
  const struct {
    const char* name;
    PreferenceValue stored;
    PreferenceValue set;
    bool written;
  } rows[] = {
      {"same int", 5, 5, false},
      {"other int", 5, 6, true},
      {"same float", 1.5f, 1.5f, false},
      {"other float", 1.5f, 1.25f, true},
      {"int to equal float", 1, 1.0f, true},
      {"float to equal int", 1.0f, 1, true},
      {"negative zero over zero", 0.0f, -0.0f, true},
      {"same NaN", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each round has its own store but shares the record, so it is cleared first. The previous
    // store is already destroyed by now and cannot add to it.
    record_ = {};
    auto store = MakeStore({{"key", row.stored}});
    if (const auto* number = std::get_if<std::int32_t>(&row.set)) {
      store->SetInt("key", *number);
    } else {
      store->SetFloat("key", std::get<float>(row.set));
    }
    store->Commit();
    // The table rules out a plain == for spotting changes: an equal number of the other type and
    // -0.0 over 0.0 are written, while the same NaN is not.
    EXPECT_EQ(record_.writes.size(), row.written ? 1u : 0u);
  }
}

TEST_F(PreferenceStoreTest, DeleteKeyRemovesItAndDeletingAnAbsentKeyWritesNothing) {
  auto store = MakeStore({{"coins", 4}, {"volume", 0.5f}});
  store->DeleteKey("coins");
  // Leaves no trace in the batch, which holds the deletion of coins alone.
  store->DeleteKey("never-there");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_TRUE(store->HasKey("volume"));
  store->Commit();
  ASSERT_EQ(record_.writes.size(), 1u);
  EXPECT_EQ(record_.writes[0].changes.size(), 1u);
  EXPECT_EQ(record_.writes[0].changes.at("coins"), std::nullopt);

  // By now coins is absent too, so deleting it again must not produce a second batch.
  store->DeleteKey("coins");
  store->Commit();
  EXPECT_EQ(record_.writes.size(), 1u);
}

TEST_F(PreferenceStoreTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
  auto* memory = new MemoryPreferenceBackend({{"old.a", 1}, {"old.b", 2.0f}});
  PreferenceStore store(std::unique_ptr<PreferenceBackend>(memory), log_);
  // Set before DeleteAll in the same frame, so it is dropped along with the stored keys and must
  // not reach the backend.
  store.SetInt("before", 1);
  store.DeleteAll();
  store.SetInt("old.a", 1);  // the value it had before: after DeleteAll it must still be written
  store.SetFloat("after", 2.5f);
  EXPECT_FALSE(store.HasKey("old.b"));
  EXPECT_FALSE(store.HasKey("before"));
  store.Commit();

  const PreferenceMap expected = {{"after", 2.5f}, {"old.a", 1}};
  EXPECT_EQ(store.entries(), expected);
  EXPECT_EQ(memory->stored(), expected);
  // Clearing and the new keys travel in one batch, so the backend never holds a state in which
  // only the clearing has happened.
  EXPECT_EQ(memory->writes(), 1);
}

TEST_F(PreferenceStoreTest, FlushCommitsFirstAndTheStoreFlushesWhenDestroyed) {
  auto store = MakeStore();
  store->SetInt("coins", 1);
  // No Commit is called here: Flush has to send the pending change itself before it flushes the
  // backend.
  store->Flush();
  EXPECT_EQ(record_.writes.size(), 1u);
  EXPECT_EQ(record_.flushes, 1);

  store->SetInt("coins", 2);
  // Destroys the store and its backend. The record belongs to the fixture, so it can still be read
  // afterwards.
  store.reset();
  ASSERT_EQ(record_.writes.size(), 2u) << "a frame not yet committed is written on quit";
  EXPECT_EQ(record_.writes[1].changes.at("coins"), Change(2));
  EXPECT_EQ(record_.flushes, 2);
}

}  // namespace
}  // namespace engine
