#include "render/gl/renderer.h"

#include <cmath>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/graphics/light.h"
#include "engine/scene/scene.h"
#include "render/scene/camera_view.h"
#include "render/ui/draw_list_2d.h"

namespace render {

// Without an enabled light the defaults of Lighting stand.
Lighting LightingOf(const engine::Scene& scene) {
  Lighting lighting;
  const auto* light = scene.FindObjectOfType<engine::Light>();
  if (!light || !light->enabled()) return lighting;
  const glm::vec3 direction = light->transform().forward();
  // One test covers all three components, as a NaN or an infinity in any of them keeps the sum
  // from being finite. The default direction then stays, while the light's colours still apply.
  if (std::isfinite(direction.x + direction.y + direction.z)) lighting.direction = direction;
  lighting.color = {light->color.r, light->color.g, light->color.b};
  lighting.ambient = {light->ambientColor.r, light->ambientColor.g, light->ambientColor.b};
  return lighting;
}

// The texture set uploads its masks as it is constructed, so a GL context must already be current.
Renderer::Renderer(const FontAtlas* font, const RenderScale& scale, engine::Log& log)
    : font_(font), scale_(scale), log_(log), textures_(font, log) {}

std::unique_ptr<Renderer> Renderer::Create(const FontAtlas* font, const RenderScale& scale,
                                           engine::Log& log, std::string& error) {
  std::unique_ptr<Renderer> renderer(new Renderer(font, scale, log));
  if (!renderer->meshPass_.Create(error) || !renderer->maskPass_.Create(error) ||
      !renderer->upscalePass_.Create(error)) {
    return nullptr;
  }
  return renderer;
}

RenderStats Renderer::Render(const engine::Scene& scene, glm::vec2 viewport,
                             const DrawList2D& overlay) {
  RenderStats stats;
  const glm::ivec2 screen(viewport);
  // Colour blends; alpha stays the clear's, so a screenshot is as opaque as the window.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  if (const std::optional<glm::u8vec4>& backdrop = overlay.backdrop()) {
    glViewport(0, 0, screen.x, screen.y);
    const glm::vec4 color = glm::vec4(*backdrop) / 255.0f;
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    DrawScene(scene, screen, stats);
  }
  meshes_.DropGone();

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  maskPass_.Draw(overlay, viewport, textures_, stats);
  // glClear skips the depth buffer while depth writes are off, so the next frame relies on this.
  glDepthMask(GL_TRUE);
  return stats;
}

void Renderer::DrawScene(const engine::Scene& scene, glm::ivec2 screen, RenderStats& stats) {
  // The view is made from the screen's size even when the target is smaller, so the picture keeps
  // the screen's proportions after scaling.
  const CameraView view = ViewThroughCamera(scene, glm::vec2(screen));
  const glm::ivec2 size = SceneTargetSize(screen, scale_);
  const OffscreenTarget* target = size == screen ? nullptr : SceneTarget(size);
  if (!target) {
    DrawSceneAt(scene, view, screen, stats);
    return;
  }
  GLint screenFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFramebuffer);
  target->Bind();
  DrawSceneAt(scene, view, size, stats);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFramebuffer));
  glViewport(0, 0, screen.x, screen.y);
  // The upscaled picture replaces what is on screen. With the depth test on, it would be compared
  // with a depth buffer that this path has not cleared.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  upscalePass_.Draw(target->colorTexture());
  ++stats.drawCalls;
}

void Renderer::DrawSceneAt(const engine::Scene& scene, const CameraView& view, glm::ivec2 size,
                           RenderStats& stats) {
  frame_.Build(scene, view, font_);
  stats.culled = frame_.culled();

  glViewport(0, 0, size.x, size.y);
  glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear's opaque alpha stays: an opaque shape with a see-through texture (the guide
  // arrows' band) would otherwise leave holes that a page or a screenshot shows through.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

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
  maskPass_.Draw(frame_.shadows(), Mask2D::kCircle, textures_, view.viewProjection, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  maskPass_.Draw(frame_.particles(), Mask2D::kCircle, textures_, view.viewProjection, stats);
  // Labels say what a place holds and what a pad costs: a pile of boxes or a machine standing in
  // front of one must not hide it.
  glDisable(GL_DEPTH_TEST);
  maskPass_.Draw(frame_.text(), Mask2D::kFont, textures_, view.viewProjection, stats);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Returns the kept target if its size still fits, or else a new one. Null means the caller should
// draw at the screen's resolution.
const OffscreenTarget* Renderer::SceneTarget(glm::ivec2 size) {
  if (sceneTarget_ && sceneTarget_->size() == size) return sceneTarget_.get();
  // Freed before the replacement is made, so two targets never take up memory together.
  sceneTarget_.reset();
  if (sceneTargetRefused_) return nullptr;
  std::string error;
  auto target = std::make_unique<OffscreenTarget>(size.x, size.y, error);
  if (!target->valid()) {
    log_.Error("cannot draw the scene at its render scale: " + error +
               "; drawing it at the screen's resolution");
    // Remembered so that later frames neither try again, at whatever size, nor repeat the message.
    sceneTargetRefused_ = true;
    return nullptr;
  }
  sceneTarget_ = std::move(target);
  return sceneTarget_.get();
}

}  // namespace render
