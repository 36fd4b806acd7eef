#pragma once

#include <string_view>

namespace render {

/// A pattern the mesh shader paints on a shape's upward faces from where each point lies in the
/// world, instead of sampling an image. Naming one as a material's texture keeps the shape in the
/// draw of untextured shapes, so a paved floor costs no draw of its own, and its slabs line up
/// across every shape that names it.
enum class SurfacePattern {
  kNone = 0,
  /// Square slabs 2 units wide, each of a slightly different tone, with darker joints.
  kPaving = 1,
};

/// The pattern `texture` names ("paving"), or none for an image's name or no name.
SurfacePattern SurfacePatternNamed(std::string_view texture);

}  // namespace render
