#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

/// `value` per axis, or `fallback` on an axis that is not a finite number.
glm::vec2 Usable(glm::vec2 value, glm::vec2 fallback) {
  return {std::isfinite(value.x) ? value.x : fallback.x,
          std::isfinite(value.y) ? value.y : fallback.y};
}

bool Finite(glm::vec2 value) { return std::isfinite(value.x) && std::isfinite(value.y); }

}  // namespace

void RectTransform::Register(TypeRegistry& registry) {
  registry.Add<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("position", &RectTransform::position)
      .Field("size", &RectTransform::size);
}

void RectTransform::Awake() {
  if (Finite(anchorMin) && Finite(anchorMax) && Finite(pivot) && Finite(position) && Finite(size)) {
    return;
  }
  world().log().Warning("RectTransform \"" + gameObject().path() +
                        "\": a field is not a number; anchors and pivot fall back to the centre, "
                        "position and size to 0");
}

glm::vec2 RectTransform::usablePivot() const { return Usable(pivot, kDefaultPivot); }

RectTransform::Rect RectTransform::Place(const Rect& parent) const {
  const glm::vec2 low = parent.PointAt(Usable(anchorMin, kDefaultAnchor));
  const glm::vec2 high = parent.PointAt(Usable(anchorMax, kDefaultAnchor));
  const glm::vec2 at = usablePivot();
  // The pivot sits at the same fraction of the anchors' span as of the rect, so a stretched rect
  // with no size or position fills the span exactly.
  const glm::vec2 pivotPoint = low + at * (high - low) + Usable(position, glm::vec2(0.0f));
  const glm::vec2 extent = glm::max(high - low + Usable(size, glm::vec2(0.0f)), glm::vec2(0.0f));
  const glm::vec2 min = pivotPoint - at * extent;
  return {min, min + extent};
}

}  // namespace engine
