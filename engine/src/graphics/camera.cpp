/*
 * Describes a camera's lens and clipping planes and replaces unusable settings with defaults.
 * Awake only warns; the fields keep their values and the getters check them on each call, so later
 * changes are covered too.
 */
#include "engine/graphics/camera.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

bool UsableFieldOfView(float degrees) { return degrees > 1.0f && degrees < 170.0f; }
bool UsablePlanes(float nearClip, float farClip) {
  // The factor keeps the planes apart: a near plane of 0.3 needs a far plane beyond 0.3003. NaN
  // fails these comparisons.
  return nearClip > 0.0f && std::isfinite(farClip) && farClip > nearClip * 1.001f;
}

}  // namespace

void Camera::Register(TypeRegistry& registry) {
  registry.Add<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("backgroundColor", &Camera::backgroundColor);
}

void Camera::Awake() {
  const std::string where = "Camera \"" + gameObject().path() + "\": ";
  if (!UsableFieldOfView(fieldOfView)) {
    // The defaults are written out in this text and the one below, so they must change along with
    // the constants.
    world().log().Warning(where + "field of view " + std::to_string(fieldOfView) +
                          " is not within (1, 170) degrees; using 40");
  }
  if (!UsablePlanes(nearClip, farClip)) {
    world().log().Warning(where + "clipping planes " + std::to_string(nearClip) + " to " +
                          std::to_string(farClip) + " cannot be used; using 0.3 to 300");
  }
}

float Camera::verticalFieldOfView() const {
  return UsableFieldOfView(fieldOfView) ? fieldOfView : kDefaultFieldOfView;
}

// Tests both planes together, as farPlane does, so a bad pair such as 10 and 5 is replaced as a
// whole and a default never mixes with a set value.
float Camera::nearPlane() const {
  return UsablePlanes(nearClip, farClip) ? nearClip : kDefaultNear;
}

float Camera::farPlane() const { return UsablePlanes(nearClip, farClip) ? farClip : kDefaultFar; }

}  // namespace engine
