#include "engine/ui/vertical_layout.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void VerticalLayout::Register(TypeRegistry& registry) {
  registry.Add<VerticalLayout>("VerticalLayout").Field("spacing", &VerticalLayout::spacing);
}

void VerticalLayout::Update() {
  float y = 0.0f;
  for (Transform* child : transform().children()) {
    GameObject& element = child->gameObject();
    if (!element.activeSelf()) continue;
    if (auto* rect = element.GetComponent<RectTransform>()) {
      rect->position = {0.0f, y};
      y += spacing;
    }
  }
}

}  // namespace engine
