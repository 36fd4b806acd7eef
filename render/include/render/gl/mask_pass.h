#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "render/gl/gl.h"
#include "render/gl/shader_program.h"
#include "render/gl/texture_set.h"
#include "render/scene/scene_frame.h"
#include "render/ui/draw_list_2d.h"

namespace render {

struct RenderStats;

/// Draws coloured triangles through an alpha mask, blended: the UI, glyphs in the scene,
/// shadows and particles. Streams its vertices every frame.
class MaskPass {
 public:
  /// Needs a current context; false with `error` set when the shaders do not build.
  bool Create(std::string& error);
  ~MaskPass();

  /// Triangles in the 3D scene (six corners per quad).
  void Draw(std::span<const MaskVertex3D> vertices, Mask2D mask, const TextureSet& textures,
            const glm::mat4& matrix, RenderStats& stats);
  /// The UI, over everything, in pixels of a `viewport`-sized target, through the texture that
  /// holds all its masks; `list` must have been built on `textures.uiAtlas()`. Two draws: its
  /// opaque plain shapes in a shader of their own, then the rest, the depth buffer keeping the
  /// list's order between them (the depth buffer is cleared first).
  void Draw(const DrawList2D& list, glm::vec2 viewport, const TextureSet& textures,
            RenderStats& stats);

 private:
  // Binds the mask's texture and says how to read it.
  void Bind(Mask2D mask, const TextureSet& textures);
  static void Upload(GLenum target, GLuint buffer, const void* data, std::size_t bytes,
                     std::size_t& capacity);

  ShaderProgram program_;
  GLint matrixUniform_ = -1;
  GLint fieldUniform_ = -1;
  GLint orderDepthUniform_ = -1;
  ShaderProgram solidProgram_;
  GLint solidMatrixUniform_ = -1;
  GLint solidOrderDepthUniform_ = -1;
  // The UI's indices as drawn, opaque plain triangles first, and a scratch list; kept between
  // frames so that a frame allocates nothing.
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint32_t> blended_;
  GLuint sceneArray_ = 0;
  GLuint sceneBuffer_ = 0;
  std::size_t sceneCapacity_ = 0;
  GLuint uiArray_ = 0;
  GLuint uiBuffer_ = 0;
  GLuint uiIndexBuffer_ = 0;
  std::size_t uiCapacity_ = 0;
  std::size_t uiIndexCapacity_ = 0;
};

}  // namespace render
