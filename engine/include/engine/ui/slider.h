#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// A bar showing a value between a minimum and a maximum (the front end draws the filled part).
class Slider : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// `value` within [min, max] (the bounds swapped if min is above max); NaN reads as min.
  float value() const;
  /// Stored clamped, so that widening the range later does not bring back a larger value.
  void SetValue(float value);
  /// Where the value lies from min (0) to max (1); 0 when they are equal.
  float normalizedValue() const;

  float min() const { return min_; }
  float max() const { return max_; }
  /// Clamps the value into the new range; NaN bounds count as 0 (min) and min (max).
  void SetRange(float min, float max);

  /// The filled part, from the left edge to the value.
  Color color{0.95f, 0.95f, 0.95f, 1.0f};
  /// The whole bar, under the filled part.
  Color backgroundColor{0.1f, 0.1f, 0.12f, 0.6f};

 private:
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace engine
