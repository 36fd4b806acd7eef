#pragma once

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/quiet_world.h"

namespace binwright::testing {

/// A world whose UI tests build screens from code, on a 1080 x 1920 phone (scale 1).
struct UiTestScene {
  engine::World world{binwright::testing::QuietWorld()};

  engine::GameObject& AddCanvas(const char* name, int sortingOrder = 0) {
    engine::GameObject& object = world.scene().CreateObject(name);
    object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
  }

  /// An element whose top-left corner is `topLeft` from its parent's, `size` reference pixels.
  engine::GameObject& AddBox(const char* name, engine::GameObject& parent, glm::vec2 topLeft,
                             glm::vec2 size) {
    engine::GameObject& object = world.scene().CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.position = topLeft;
    rect.size = size;
    return object;
  }

  /// The same with a plain image of `color`.
  engine::Image& AddPanel(const char* name, engine::GameObject& parent, glm::vec2 topLeft,
                          glm::vec2 size, engine::Color color) {
    auto& image = AddBox(name, parent, topLeft, size).AddComponent<engine::Image>();
    image.color = color;
    return image;
  }
};

}  // namespace binwright::testing
