/*
 * Turns the scene's camera, or default settings when no enabled one is found, into the axes and
 * matrices for one view. ViewThroughCamera fills the viewport and combined matrix first, and
 * WorldToScreen then relies on both to map world points to viewport positions.
 */
#include "render/scene/camera_view.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/graphics/camera.h"
#include "engine/scene/rotation.h"
#include "engine/scene/scene.h"

namespace render {

namespace {

// The world is left-handed (x right, y up, z forward), so the view keeps z forward as well.
glm::mat4 ViewMatrix(glm::vec3 position, glm::quat rotation) {
  const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
  // Moves the camera to the origin before undoing its rotation; the conjugate is the inverse only
  // for a unit quaternion.
  return inverseRotation * glm::translate(glm::mat4(1.0f), -position);
}

}  // namespace

std::optional<glm::vec3> CameraView::WorldToScreen(glm::vec3 point) const {
  const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
  // Here w is the depth along the view direction, so points beside or behind the camera give
  // nothing; the negated test also rejects NaN.
  if (!(clip.w > 1e-6f)) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Flips y so that row 0 is the top: NDC (0.5, 0.5) in an 800 by 600 viewport gives (600, 150),
  // with depth as z.
  return glm::vec3((ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, clip.w);
}

CameraView ViewThroughCamera(const engine::Scene& scene, glm::vec2 viewport) {
  CameraView view;
  // A zero, negative or NaN side becomes 1, which keeps the aspect's divisor above zero.
  view.viewport = {viewport.x > 0.0f ? viewport.x : 1.0f, viewport.y > 0.0f ? viewport.y : 1.0f};
  const float aspect = view.viewport.x / view.viewport.y;
  float fieldOfView = engine::Camera::kDefaultFieldOfView;
  float nearPlane = engine::Camera::kDefaultNear;
  float farPlane = engine::Camera::kDefaultFar;
  glm::quat rotation = engine::Euler(kDefaultCameraEuler);
  view.position = kDefaultCameraPosition;
  // If the camera found is disabled, the defaults stay; no second one is sought.
  if (const auto* camera = scene.FindObjectOfType<engine::Camera>(); camera && camera->enabled()) {
    const engine::Transform& transform = camera->transform();
    view.position = transform.position();
    rotation = transform.rotation();
    fieldOfView = camera->verticalFieldOfView(aspect);
    nearPlane = camera->nearPlane();
    farPlane = camera->farPlane();
    view.background = camera->backgroundColor;
    view.sightTarget = camera->SightTarget();
    if (view.sightTarget) view.focus = camera->focus.get();
  } else {
    view.background = engine::Camera().backgroundColor;
  }
  view.right = rotation * glm::vec3(1, 0, 0);
  view.up = rotation * glm::vec3(0, 1, 0);
  view.forward = rotation * glm::vec3(0, 0, 1);
  view.view = ViewMatrix(view.position, rotation);
  view.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
  view.viewProjection = view.projection * view.view;
  return view;
}

}  // namespace render
