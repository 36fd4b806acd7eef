#pragma once

#include <cstddef>

namespace engine::detail {

/// Components live side by side in pools of equal-sized blocks, apart from everything else, so
/// the per-frame passes walk memory that the cache already holds.
void* AllocateComponent(std::size_t size);
void FreeComponent(void* block, std::size_t size);

}  // namespace engine::detail
