#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace engine {

class TypeRegistry;

/// Which side of the screen a camera's field of view spans.
enum class FieldOfViewAxis {
  kVertical,
  // Across the width on a portrait screen, so that every phone shape sees the same width of the
  // world; across the height on a landscape one, so that a wide window sees no less than a square.
  kHorizontal,
};

template <>
struct EnumNames<FieldOfViewAxis> {
  static constexpr std::array<std::pair<std::string_view, FieldOfViewAxis>, 2> kNames{{
      {"vertical", FieldOfViewAxis::kVertical},
      {"horizontal", FieldOfViewAxis::kHorizontal},
  }};
};

/// Where the player looks from: the front end draws the scene through the first active camera,
/// from its object's position, looking along its forward axis.
class Camera : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// Logs values that cannot make a view; their fallbacks are in the accessors.
  void Awake() override;

  /// Vertical angle of view in degrees on a screen `aspect` (width / height) wide: the field of
  /// view, within (1, 170) or else the default, along `fieldOfViewAxis`, and what it makes of the
  /// height, at most 170. An aspect that is not above 0 counts as square.
  float verticalFieldOfView(float aspect = 1.0f) const;
  /// Distances of the near and far clipping planes, far beyond near; defaults otherwise.
  float nearPlane() const;
  float farPlane() const;
  /// The point that must stay in sight: `focusHeight` above the focus (0 when not a number);
  /// nothing without a focus active in the hierarchy.
  std::optional<glm::vec3> SightTarget() const;

  static constexpr float kDefaultFieldOfView = 40.0f;
  static constexpr float kDefaultNear = 0.3f;
  static constexpr float kDefaultFar = 300.0f;

  float fieldOfView = kDefaultFieldOfView;
  FieldOfViewAxis fieldOfViewAxis = FieldOfViewAxis::kVertical;
  float nearClip = kDefaultNear;
  float farClip = kDefaultFar;
  /// What shows where nothing is drawn.
  Color backgroundColor{0.53f, 0.70f, 0.82f, 1.0f};
  /// What the view is for: solid shapes standing between the camera and it are drawn
  /// see-through, so that it stays in sight. It and the shapes under it never are. None: nothing
  /// is.
  Ref<GameObject> focus;
  /// Height above the focus's origin that must stay in sight, in units (a character's chest).
  float focusHeight = 1.0f;
};

}  // namespace engine
