#pragma once

#include <cstddef>

// OpenGL ES 3.0, which WebGL2 matches: nothing beyond it is used.
#include <GLES3/gl3.h>

namespace render {

/// A byte offset into the bound buffer, in the pointer type GL's calls take it as.
inline const void* BufferOffset(std::size_t bytes) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): GL's API passes buffer offsets as pointers.
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace render
