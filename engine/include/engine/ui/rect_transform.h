#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// Where a UI element sits inside its parent's rect, in reference pixels with y down: anchors
/// pick points of the parent, the pivot is the point of this rect placed at the anchor point plus
/// `position`. Where the two anchors differ on an axis the rect stretches with the parent, and
/// `size` on that axis is added to the anchors' span (negative: a margin).
class RectTransform : public Component {
 public:
  static constexpr glm::vec2 kDefaultAnchor{0.5f, 0.5f};
  static constexpr glm::vec2 kDefaultPivot{0.5f, 0.5f};

  /// An axis-aligned rectangle, reference pixels, y down.
  struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    /// The point `fraction` of the way across, (0, 0) the top-left corner.
    glm::vec2 PointAt(glm::vec2 fraction) const { return min + fraction * size(); }
  };

  static void Register(TypeRegistry& registry);

  /// Logs fields that are not finite numbers once (their fallbacks are used when placing).
  void Awake() override;

  /// This element's rect inside `parent`. A stretched axis whose span plus size is negative
  /// collapses to nothing at its pivot point.
  Rect Place(const Rect& parent) const;
  /// `pivot`, or the centre on an axis that is not a finite number.
  glm::vec2 usablePivot() const;

  /// Fractions of the parent rect, (0, 0) its top-left corner.
  glm::vec2 anchorMin = kDefaultAnchor;
  glm::vec2 anchorMax = kDefaultAnchor;
  /// Fraction of this rect, (0, 0) its top-left corner.
  glm::vec2 pivot = kDefaultPivot;
  /// From the anchor point to the pivot, reference pixels, y down.
  glm::vec2 position{0.0f};
  /// Reference pixels; added to the anchors' span on a stretched axis.
  glm::vec2 size{100.0f, 100.0f};
};

}  // namespace engine
