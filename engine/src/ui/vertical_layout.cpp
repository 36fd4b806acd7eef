/*
 * Stacks the active children that have a RectTransform at even steps, in child order. Update
 * rebuilds the cached list only when StackChanged sees a difference from what FindStack last
 * recorded, then writes the positions.
 */
#include "engine/ui/vertical_layout.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void VerticalLayout::Register(TypeRegistry& registry) {
  registry.Add<VerticalLayout>("VerticalLayout").Field("spacing", &VerticalLayout::spacing);
}

void VerticalLayout::Update() {
  if (StackChanged()) FindStack();
  // Placed every frame all the same: a rect moved by anything else goes back in line.
  float y = 0.0f;
  for (RectTransform* rect : stack_) {
    rect->position = {0.0f, y};
    // `spacing` runs from position to position, without the rects' sizes: -100 places three
    // children at 0, -100 and -200.
    y += spacing;
  }
}

bool VerticalLayout::StackChanged() const {
  const std::vector<Transform*>& children = transform().children();
  // `stack_` holds raw pointers to components, which comparing the children alone would not show
  // to be outdated.
  if (componentsVersion_ != gameObject().scene().componentsVersion() ||
      seen_.size() != children.size()) {
    return true;
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (seen_[i].child != children[i] ||
        seen_[i].active != children[i]->gameObject().activeSelf()) {
      return true;
    }
  }
  return false;
}

void VerticalLayout::FindStack() {
  seen_.clear();
  stack_.clear();
  for (const Transform* child : transform().children()) {
    const GameObject& element = child->gameObject();
    // Inactive children are recorded too, though they take no place, so that switching one on is
    // noticed.
    seen_.push_back({child, element.activeSelf()});
    if (!element.activeSelf()) continue;
    if (auto* rect = element.GetComponent<RectTransform>()) stack_.push_back(rect);
  }
  componentsVersion_ = gameObject().scene().componentsVersion();
}

}  // namespace engine
