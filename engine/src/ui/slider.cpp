/*
 * Keeps a slider's value inside its range, whichever way round the bounds are given; both setters
 * store their input and then settle it through value().
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/type_registry.h"

namespace engine {

void Slider::Register(TypeRegistry& registry) {
  registry.Add<Slider>("Slider")
      .Field("min", &Slider::min_)
      .Field("max", &Slider::max_)
      .Field("value", &Slider::value_)
      .Field("color", &Slider::color)
      .Field("backgroundColor", &Slider::backgroundColor)
      .Method("SetValue", &Slider::SetValue);
}

float Slider::value() const {
  // A scene file may write any value: clamp on every read too.
  const float low = std::min(min_, max_);
  const float high = std::max(min_, max_);
  if (std::isnan(value_)) return low;
  return std::clamp(value_, low, high);
}

void Slider::SetValue(float value) {
  // Stored raw first because value() reads the field: with a range of 0 to 10, 15 ends up as 10
  // and NaN as 0.
  value_ = value;
  value_ = this->value();
}

// A reversed range works too: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75. An empty or
// non-finite span gives 0 instead of a division.
float Slider::normalizedValue() const {
  const float span = max_ - min_;
  if (span == 0.0f || !std::isfinite(span)) return 0.0f;
  return std::clamp((value() - min_) / span, 0.0f, 1.0f);
}

void Slider::SetRange(float min, float max) {
  min_ = std::isnan(min) ? 0.0f : min;
  max_ = std::isnan(max) ? min_ : max;
  value_ = value();
}

}  // namespace engine
