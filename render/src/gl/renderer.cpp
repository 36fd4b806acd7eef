#include "render/gl/renderer.h"

#include <cmath>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/graphics/light.h"
#include "engine/scene/scene.h"
#include "render/scene/camera_view.h"
#include "render/ui/draw_list_2d.h"

namespace render {

Lighting LightingOf(const engine::Scene& scene) {
  Lighting lighting;
  const auto* light = scene.FindObjectOfType<engine::Light>();
  if (!light || !light->enabled()) return lighting;
  const glm::vec3 direction = light->transform().forward();
  if (std::isfinite(direction.x + direction.y + direction.z)) lighting.direction = direction;
  lighting.color = {light->color.r, light->color.g, light->color.b};
  lighting.ambient = {light->ambientColor.r, light->ambientColor.g, light->ambientColor.b};
  return lighting;
}

Renderer::Renderer(const FontAtlas* font, engine::Log& log) : font_(font), textures_(font, log) {}

std::unique_ptr<Renderer> Renderer::Create(const FontAtlas* font, engine::Log& log,
                                           std::string& error) {
  std::unique_ptr<Renderer> renderer(new Renderer(font, log));
  if (!renderer->meshPass_.Create(error) || !renderer->maskPass_.Create(error)) return nullptr;
  return renderer;
}

RenderStats Renderer::Render(const engine::Scene& scene, glm::vec2 viewport,
                             const DrawList2D& overlay) {
  RenderStats stats;
  glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (const std::optional<glm::u8vec4>& backdrop = overlay.backdrop()) {
    const glm::vec4 color = glm::vec4(*backdrop) / 255.0f;
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    DrawScene(scene, viewport, stats);
  }
  meshes_.DropGone();

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  maskPass_.Draw(overlay, viewport, textures_, stats);
  glDepthMask(GL_TRUE);
  return stats;
}

void Renderer::DrawScene(const engine::Scene& scene, glm::vec2 viewport, RenderStats& stats) {
  const CameraView view = ViewThroughCamera(scene, viewport);
  frame_.Build(scene, view, font_);
  stats.culled = frame_.culled();

  glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  // Outward faces turn clockwise on screen: the world is left-handed.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  meshPass_.Draw(frame_, view, LightingOf(scene), meshes_, textures_, stats);

  // Flat shapes in the scene: seen from both sides, blended, hidden by what stands in front.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -1.0f);
  maskPass_.Draw(frame_.shadows(), textures_.mask(Mask2D::kCircle), view.viewProjection, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  maskPass_.Draw(frame_.particles(), textures_.mask(Mask2D::kCircle), view.viewProjection, stats);
  maskPass_.Draw(frame_.text(), textures_.mask(Mask2D::kFont), view.viewProjection, stats);
  glDepthMask(GL_TRUE);
}

}  // namespace render
