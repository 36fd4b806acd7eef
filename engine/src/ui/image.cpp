#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/type_registry.h"

namespace engine {

namespace {
float Unit(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void Image::Register(TypeRegistry& registry) {
  registry.Add<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillMethod", &Image::fillMethod)
      .Method("SetFillAmount", &Image::SetFillAmount);
}

// Scene files write the field directly, so reads clamp as well as writes.
float Image::fillAmount() const { return Unit(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = Unit(amount); }

}  // namespace engine
