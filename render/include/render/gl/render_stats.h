#pragma once

#include <cstddef>

namespace render {

/// What one frame cost the GPU, for the benchmarks and the screenshot tool.
struct RenderStats {
  int drawCalls = 0;
  std::size_t meshInstances = 0;
  /// Renderers left out because they lay outside the view.
  std::size_t culled = 0;
};

}  // namespace render
