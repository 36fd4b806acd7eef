/*
 * Gathers the registration of the UI component types in one call; a new type needs its header and
 * a line here before scene files can use it by name.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vertical_layout.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  Canvas::Register(registry);
  RectTransform::Register(registry);
  Image::Register(registry);
  Slider::Register(registry);
  TextLabel::Register(registry);
  Button::Register(registry);
  VerticalLayout::Register(registry);
}

}  // namespace engine
