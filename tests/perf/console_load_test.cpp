// The console under load: what an answer or a line costs in memory must follow what it holds,
// not the whole store or the whole line. Memory is counted at operator new, never timed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <new>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/console/console.h"
#include "engine/core/world.h"

namespace {

/// Bytes handed out by operator new while `counting`: this binary replaces it for that.
struct Allocations {
  bool counting = false;
  std::size_t live = 0;
  std::size_t peak = 0;
  std::size_t total = 0;
};
Allocations allocations;

/// Room before each block for its size, keeping the block as aligned as malloc's.
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  if (allocations.counting) {
    allocations.live += size;
    allocations.total += size;
    allocations.peak = std::max(allocations.peak, allocations.live);
  }
  return static_cast<char*>(block) + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  const std::size_t size = *static_cast<std::size_t*>(block);
  // Blocks from before counting began may be freed while it runs.
  if (allocations.counting) allocations.live -= std::min(size, allocations.live);
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

/// Counts what happens in its lifetime: the peak is of blocks made since it began.
class Counting {
 public:
  Counting() { allocations = {true, 0, 0, 0}; }
  ~Counting() { allocations.counting = false; }
  std::size_t peak() const { return allocations.peak; }
  std::size_t total() const { return allocations.total; }
};

engine::WorldOptions QuietWithKeys(int keys) {
  engine::PreferenceMap saved;
  for (int i = 0; i < keys; ++i) {
    const std::string key = "machine." + std::to_string(1'000'000 + i) + ".level";
    if (i % 2 == 0) {
      saved.emplace_hint(saved.end(), key, engine::PreferenceValue(std::int32_t{i}));
    } else {
      saved.emplace_hint(saved.end(), key, engine::PreferenceValue(i * 0.25f));
    }
  }
  engine::WorldOptions options;
  options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
  options.logSink = [](engine::Log::Level, std::string_view) {};
  return options;
}

TEST(ConsoleLoad, ThePrefsAnswerTakesMemoryInProportionToItsLength) {
  // A JSON tree of every key took six times the answer or more, and looking each key up among
  // those before it made a million keys take hours; copying the answer so far for each key
  // would make the bytes per key grow with the keys.
  std::vector<double> bytesPerKey;
  for (const int keys : {1'000, 30'000, 100'000}) {
    SCOPED_TRACE(std::to_string(keys) + " keys");
    engine::World world(QuietWithKeys(keys));
    engine::Console console(world);
    std::optional<std::string> answer;
    std::size_t peak = 0;
    {
      const Counting counting;
      answer = console.Execute("prefs");
      peak = counting.peak();
      bytesPerKey.push_back(static_cast<double>(counting.total()) / keys);
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(std::count(answer->begin(), answer->end(), '{'), keys + 1);
    EXPECT_LE(peak, 3 * answer->size() + 4096);
  }
  EXPECT_LE(bytesPerKey.back(), 1.25 * bytesPerKey.front());
}

/// `bytes` of 'x' with no newline, then "\nstate\n", made as they are read.
class EndlessLine : public std::streambuf {
 public:
  explicit EndlessLine(std::size_t bytes) : left_(bytes), chunk_(64 * 1024, 'x') {}

 protected:
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t size = std::min(left_, chunk_.size());
      left_ -= size;
      setg(chunk_.data(), chunk_.data(), chunk_.data() + size);
    } else if (!tailGiven_) {
      tailGiven_ = true;
      setg(tail_, tail_, tail_ + sizeof tail_ - 1);
    } else {
      return traits_type::eof();
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::size_t left_;
  std::string chunk_;
  char tail_[8] = "\nstate\n";
  bool tailGiven_ = false;
};

TEST(ConsoleLoad, ALineThatNeverEndsIsReadInTheMemoryOfTheLongestLine) {
  EndlessLine source(256 * 1024 * 1024);
  std::istream in(&source);
  std::string line;
  std::size_t peak = 0;
  {
    const Counting counting;
    ASSERT_TRUE(app::ReadConsoleLine(in, line));
    peak = counting.peak();
  }
  EXPECT_EQ(line.size(), engine::Console::kMaximumLineBytes + 1);
  EXPECT_LE(peak, 4 * engine::Console::kMaximumLineBytes);
  ASSERT_TRUE(app::ReadConsoleLine(in, line));
  EXPECT_EQ(line, "state");
  EXPECT_FALSE(app::ReadConsoleLine(in, line));
}

}  // namespace
