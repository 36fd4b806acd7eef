#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/color.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace render {

/// How the scene is seen this frame: through the first active `engine::Camera`, onto a viewport
/// of `viewport` pixels.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec2 viewport{1.0f};
  engine::Color background;
  /// The point to keep in sight, and the object it belongs to, for this frame only: solid shapes
  /// between it and the camera are drawn see-through, except the object's own.
  std::optional<glm::vec3> sightTarget;
  const engine::GameObject* focus = nullptr;

  /// The pixel (y down from the top-left) a world point lands on, and its distance along the
  /// view; nothing when it lies behind the camera.
  std::optional<glm::vec3> WorldToScreen(glm::vec3 point) const;
};

/// The yard's default view when a scene has no camera: above the origin, pitched 48 degrees down
/// and turned 26 degrees.
inline constexpr glm::vec3 kDefaultCameraPosition{-5.5f, 14.0f, -11.3f};
inline constexpr glm::vec3 kDefaultCameraEuler{48.0f, 26.0f, 0.0f};

/// The view through `scene`'s first active camera, or the default view. A viewport side that is
/// not above 0 is taken as 1 pixel.
CameraView ViewThroughCamera(const engine::Scene& scene, glm::vec2 viewport);

}  // namespace render
