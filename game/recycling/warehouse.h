#pragma once

#include <glm/vec3.hpp>

namespace game {

/// The grid cursor of a warehouse place: the slot the next box takes. Rows fill first, then
/// columns, then layers; the height is unbounded.
struct Warehouse {
  /// World units between two slots across (+x), along (−z) and up.
  static constexpr float kWidthStep = 0.5f;
  static constexpr float kLengthStep = 0.7f;
  static constexpr float kHeightStep = 0.36f;

  int Width = 0;
  int Length = 0;
  int Height = 0;

  /// Moves to the next slot of a grid `maxWidth` across and `maxLength` along (both >= 1).
  void Advance(int maxWidth, int maxLength);
  /// The exact inverse of `Advance`.
  void StepBack(int maxWidth, int maxLength);
  /// The slot's offset from the grid's anchor, in world axes.
  glm::vec3 Offset() const;
};

}  // namespace game
