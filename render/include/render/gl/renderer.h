#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "render/gl/mask_pass.h"
#include "render/gl/mesh_cache.h"
#include "render/gl/mesh_pass.h"
#include "render/gl/render_stats.h"
#include "render/gl/texture_set.h"
#include "render/scene/scene_frame.h"

namespace engine {
class Log;
class Scene;
}  // namespace engine

namespace render {

class DrawList2D;
class FontAtlas;

/// Draws a frame of the game with OpenGL ES 3: the scene through its camera, lit, with shadows,
/// particles and world labels, then the UI on top.
class Renderer {
 public:
  /// Needs a current OpenGL ES 3 context; null with `error` set when the shaders do not build.
  /// `font` (may be null: no text) must outlive the renderer.
  static std::unique_ptr<Renderer> Create(const FontAtlas* font, engine::Log& log,
                                          std::string& error);

  /// Draws into the bound framebuffer, `viewport` pixels large, and `overlay` (the UI, in the
  /// same pixels) over it. An overlay with a backdrop hides the scene, which is then not drawn.
  RenderStats Render(const engine::Scene& scene, glm::vec2 viewport, const DrawList2D& overlay);

 private:
  Renderer(const FontAtlas* font, engine::Log& log);
  /// The 3D part, lit, with shadows, particles and world labels.
  void DrawScene(const engine::Scene& scene, glm::vec2 viewport, RenderStats& stats);

  const FontAtlas* font_;
  TextureSet textures_;
  MeshCache meshes_;
  MeshPass meshPass_;
  MaskPass maskPass_;
  SceneFrame frame_;
};

/// The first active light of `scene`, or the default sun.
Lighting LightingOf(const engine::Scene& scene);

}  // namespace render
