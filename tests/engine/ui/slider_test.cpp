/*
 * Checks that a slider clamps its value to its range when set, and how it reports that value as a
 * fraction.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Slider, KeepsItsValueWithinItsRange) {
  World world;
  Slider* slider = nullptr;
  world.scene().Load(
      [&](Scene& scene) { slider = &scene.CreateObject("Progress").AddComponent<Slider>(); });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN becomes the minimum. A reversed range such as 10..0 acts as if it held only its minimum,
  // and an empty range gives a fraction of 0 instead of dividing by zero.
  const struct {
    float min, max, set, value, normalized;
  } rows[] = {
      {0, 10, 5, 5, 0.5f}, {0, 10, 12, 10, 1}, {0, 10, -3, 0, 0},   {0, 10, nan, 0, 0},
      {10, 0, 12, 10, 0},  {5, 5, 7, 5, 0},    {-1, 1, 0, 0, 0.5f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.min << ".." << row.max << " set " << row.set);
    slider->SetRange(row.min, row.max);
    slider->SetValue(row.set);
    EXPECT_FLOAT_EQ(slider->value(), row.value);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), row.normalized);
  }
  slider->SetRange(0, 10);
  slider->SetValue(12);
  slider->SetRange(0, 100);
  EXPECT_FLOAT_EQ(slider->value(), 10) << "widening the range keeps the clamped value";
}

}  // namespace
}  // namespace engine
