/*
 * Picks a surface pattern by exact texture name, case included.
 */
#include "render/scene/surface_pattern.h"

namespace render {

SurfacePattern SurfacePatternNamed(std::string_view texture) {
  return texture == "paving" ? SurfacePattern::kPaving : SurfacePattern::kNone;
}

}  // namespace render
