#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// Where the player looks from: the front end draws the scene through the first active camera,
/// from its object's position, looking along its forward axis.
class Camera : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// Logs values that cannot make a view; their fallbacks are in the accessors.
  void Awake() override;

  /// Vertical angle of view in degrees, within (1, 170); the default otherwise.
  float verticalFieldOfView() const;
  /// Distances of the near and far clipping planes, far beyond near; defaults otherwise.
  float nearPlane() const;
  float farPlane() const;

  static constexpr float kDefaultFieldOfView = 40.0f;
  static constexpr float kDefaultNear = 0.3f;
  static constexpr float kDefaultFar = 300.0f;

  float fieldOfView = kDefaultFieldOfView;
  float nearClip = kDefaultNear;
  float farClip = kDefaultFar;
  /// What shows where nothing is drawn.
  Color backgroundColor{0.53f, 0.70f, 0.82f, 1.0f};
};

}  // namespace engine
