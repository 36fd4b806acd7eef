/*
 * Moves a grid cursor with carry and borrow, and scales it into an offset.
 */
#include "game/recycling/warehouse.h"

namespace game {

void Warehouse::Advance(int maxWidth, int maxLength) {
  if (++Width <= maxWidth - 1) return;
  Width = 0;
  if (++Length <= maxLength - 1) return;
  Length = 0;
  ++Height;
}

// With maxWidth 2 and maxLength 3, Width 0, Length 0, Height 1 becomes 1, 2, 0.
void Warehouse::StepBack(int maxWidth, int maxLength) {
  if (--Width >= 0) return;
  Width = maxWidth - 1;
  if (--Length >= 0) return;
  Length = maxLength - 1;
  --Height;
}

glm::vec3 Warehouse::Offset() const {
  return {static_cast<float>(Width) * kWidthStep, static_cast<float>(Height) * kHeightStep,
          -static_cast<float>(Length) * kLengthStep};
}

}  // namespace game
