#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

class TypeRegistry;

/// How much of an image shows for a fill amount below 1.
enum class FillMethod {
  kNone,        // all of it, whatever the amount
  kHorizontal,  // from the left edge
  kRadial,      // clockwise from the top, like a timer
};

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::pair<std::string_view, FillMethod>, 3> kNames{{
      {"none", FillMethod::kNone},
      {"horizontal", FillMethod::kHorizontal},
      {"radial", FillMethod::kRadial},
  }};
};

/// A picture in the UI: a sprite the front end knows by name, tinted, maybe partly filled (a
/// progress bar, a cooldown ring).
class Image : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// In [0, 1]: a value outside reads as the nearest bound, NaN as 0.
  float fillAmount() const;
  void SetFillAmount(float amount);

  /// The sprite's name; empty draws a plain rectangle of `color`. A name may end in a tint that
  /// multiplies `color`, "circle#d49a3c", so that one list of names can give each entry its look.
  std::string sprite;
  Color color;
  FillMethod fillMethod = FillMethod::kNone;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
