#include "component_pool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 512;  // larger components come from the general heap
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

struct FreeBlock {
  FreeBlock* next;
};

/// One free list per block size. Chunks are kept for the life of the process: worlds come and go
/// in tests, and their blocks are reused.
class Pools {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t index = IndexOf(size);
    std::lock_guard lock(mutex_);
    FreeBlock*& head = free_[index];
    if (!head) Refill(index);
    FreeBlock* block = head;
    head = block->next;
    return block;
  }

  void Free(void* pointer, std::size_t size) {
    const std::size_t index = IndexOf(size);
    std::lock_guard lock(mutex_);
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = free_[index];
    free_[index] = block;
  }

 private:
  static std::size_t IndexOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

  void Refill(std::size_t index) {
    const std::size_t blockBytes = (index + 1) * kGrain;
    auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
    chunks_.push_back(chunk);
    // Threaded in address order, so that components made one after another sit side by side.
    for (std::size_t offset = kChunkBytes / blockBytes * blockBytes; offset >= blockBytes;) {
      offset -= blockBytes;
      auto* block = reinterpret_cast<FreeBlock*>(chunk + offset);
      block->next = free_[index];
      free_[index] = block;
    }
  }

  std::mutex mutex_;
  std::array<FreeBlock*, kLargest / kGrain> free_{};
  std::vector<std::byte*> chunks_;
};

Pools& ThePools() {
  static Pools* pools = new Pools;  // never destroyed: components may outlive static destructors
  return *pools;
}

}  // namespace

void* AllocateComponent(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  return ThePools().Allocate(size);
}

void FreeComponent(void* block, std::size_t size) {
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  ThePools().Free(block, size);
}

}  // namespace engine::detail
