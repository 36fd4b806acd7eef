#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "render/ui/draw_list_2d.h"

namespace render {

/// The visible part of `image` over the screen rectangle `min`..`max` (pixels): all of it, the
/// left `fillAmount` of it, or a pie clockwise from 12 o'clock covering `fillAmount` of a turn,
/// with UVs matching the rectangle so that a round sprite clips the pie. Sprite "circle" draws
/// on the circle mask, every other name as a plain rectangle. Nothing at fill 0.
void AddImageShape(DrawList2D& list, glm::vec2 min, glm::vec2 max, const engine::Image& image);

/// `slider`'s bar over `min`..`max`, and over it the part filled from the left to its value.
void AddSliderShape(DrawList2D& list, glm::vec2 min, glm::vec2 max, const engine::Slider& slider);

}  // namespace render
