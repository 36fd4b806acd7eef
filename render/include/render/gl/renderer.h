#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "render/gl/mask_pass.h"
#include "render/gl/mesh_cache.h"
#include "render/gl/mesh_pass.h"
#include "render/gl/offscreen_target.h"
#include "render/gl/render_stats.h"
#include "render/gl/texture_set.h"
#include "render/gl/upscale_pass.h"
#include "render/scene/render_scale.h"
#include "render/scene/scene_frame.h"

namespace engine {
class Log;
class Scene;
}  // namespace engine

namespace render {

class DrawList2D;
class FontAtlas;
struct CameraView;

/// Draws a frame of the game with OpenGL ES 3: the scene through its camera, lit, with shadows,
/// particles and world labels, at its render scale, then the UI on top at full resolution.
class Renderer {
 public:
  /// Needs a current OpenGL ES 3 context; null with `error` set when the shaders do not build.
  /// `font` (may be null: no text) must outlive the renderer.
  static std::unique_ptr<Renderer> Create(const FontAtlas* font, const RenderScale& scale,
                                          engine::Log& log, std::string& error);

  /// Draws into the bound framebuffer, `viewport` pixels large, and `overlay` (the UI, in the
  /// same pixels) over it. A scene drawn smaller than the viewport goes through a target of its
  /// own first; an overlay with a backdrop hides the scene, which is then not drawn at all.
  RenderStats Render(const engine::Scene& scene, glm::vec2 viewport, const DrawList2D& overlay);
  /// Where the overlay's masks lie in the texture it is drawn through: build the overlay on it.
  const UiAtlas& uiAtlas() const { return textures_.uiAtlas(); }

 private:
  Renderer(const FontAtlas* font, const RenderScale& scale, engine::Log& log);
  /// The 3D part onto the bound framebuffer, `screen` pixels large: straight onto it, or at the
  /// render scale into the scene's own target and then scaled up onto it.
  void DrawScene(const engine::Scene& scene, glm::ivec2 screen, RenderStats& stats);
  /// The 3D passes into `size` pixels of the bound framebuffer.
  void DrawSceneAt(const engine::Scene& scene, const CameraView& view, glm::ivec2 size,
                   RenderStats& stats);
  /// The scene's own target at `size`, made again when the size changes; null (logged once)
  /// when the driver refuses one.
  const OffscreenTarget* SceneTarget(glm::ivec2 size);

  const FontAtlas* font_;
  RenderScale scale_;
  engine::Log& log_;
  TextureSet textures_;
  MeshCache meshes_;
  MeshPass meshPass_;
  MaskPass maskPass_;
  UpscalePass upscalePass_;
  SceneFrame frame_;
  std::unique_ptr<OffscreenTarget> sceneTarget_;
  bool sceneTargetRefused_ = false;
};

/// The first active light of `scene`, or the default sun.
Lighting LightingOf(const engine::Scene& scene);

}  // namespace render
