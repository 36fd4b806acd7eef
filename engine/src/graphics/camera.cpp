/*
 * Holds a scene object's camera settings and turns them into values a renderer can use. The fields
 * stay exactly as they were set: Awake only warns about unusable ones, and the getters put a
 * fallback in their place at each read. A field changed after Awake is therefore still checked,
 * though without a warning.
 */
#include "engine/graphics/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

constexpr float kMaxFieldOfView = 170.0f;

// Both comparisons fail for NaN, so a NaN angle counts as unusable.
bool UsableFieldOfView(float degrees) { return degrees > 1.0f && degrees < kMaxFieldOfView; }
// The far plane must lie at least a thousandth beyond the near one. A finite far plane also rules
// out an infinite near plane.
bool UsablePlanes(float nearClip, float farClip) {
  return nearClip > 0.0f && std::isfinite(farClip) && farClip > nearClip * 1.001f;
}

}  // namespace

void Camera::Register(TypeRegistry& registry) {
  registry.Add<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("fieldOfViewAxis", &Camera::fieldOfViewAxis)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("focus", &Camera::focus)
      .Field("focusHeight", &Camera::focusHeight);
}

void Camera::Awake() {
  const std::string where = "Camera \"" + gameObject().path() + "\": ";
  if (!UsableFieldOfView(fieldOfView)) {
    world().log().Warning(where + "field of view " + std::to_string(fieldOfView) +
                          " is not within (1, 170) degrees; using 40");
  }
  if (!std::isfinite(focusHeight)) {
    world().log().Warning(where + "focus height " + std::to_string(focusHeight) +
                          " is not a number; using 0");
  }
  if (!UsablePlanes(nearClip, farClip)) {
    world().log().Warning(where + "clipping planes " + std::to_string(nearClip) + " to " +
                          std::to_string(farClip) + " cannot be used; using 0.3 to 300");
  }
}

float Camera::verticalFieldOfView(float aspect) const {
  const float degrees = UsableFieldOfView(fieldOfView) ? fieldOfView : kDefaultFieldOfView;
  // Only a portrait screen turns a horizontal angle into a taller vertical one.
  if (fieldOfViewAxis == FieldOfViewAxis::kVertical || !(aspect > 0.0f) || aspect >= 1.0f) {
    return degrees;
  }
  // Half the angle goes through its tangent, since width and height scale tangents, not angles: 60
  // degrees across at aspect 0.5 gives about 98 degrees upright.
  const float vertical =
      2.0f * glm::degrees(std::atan(std::tan(glm::radians(degrees) * 0.5f) / aspect));
  return std::min(vertical, kMaxFieldOfView);
}

std::optional<glm::vec3> Camera::SightTarget() const {
  const GameObject* object = focus.get();
  // An empty or inactive focus gives no target, so callers must handle nullopt.
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  const float height = std::isfinite(focusHeight) ? focusHeight : 0.0f;
  return object->transform().position() + glm::vec3(0.0f, height, 0.0f);
}

// The planes are judged as a pair: one bad plane replaces both, so a field value is never mixed
// with a default.
float Camera::nearPlane() const {
  return UsablePlanes(nearClip, farClip) ? nearClip : kDefaultNear;
}

float Camera::farPlane() const { return UsablePlanes(nearClip, farClip) ? farClip : kDefaultFar; }

}  // namespace engine
