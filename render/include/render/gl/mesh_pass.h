#pragma once

#include <array>
#include <cstddef>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "render/gl/gl.h"
#include "render/gl/shader_program.h"

namespace render {

class MeshCache;
class SceneFrame;
class TextureSet;
struct CameraView;
struct RenderStats;

/// The sunlight of a frame.
struct Lighting {
  glm::vec3 direction{0.35f, -1.0f, 0.45f};  // the way the light travels
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  glm::vec3 ambient{0.45f, 0.47f, 0.52f};
};

/// Draws the scene's mesh batches lit by one directional light and ambient light: one
/// instanced draw per batch, in the frame's order. Materials without a texture take shaders
/// that do not sample one, and shapes of flat faces are lit per vertex, curved ones per pixel.
class MeshPass {
 public:
  /// Needs a current context; false with `error` set when the shaders do not build.
  bool Create(std::string& error);
  ~MeshPass();

  void Draw(const SceneFrame& frame, const CameraView& view, const Lighting& lighting,
            MeshCache& meshes, TextureSet& textures, RenderStats& stats);

 private:
  /// One build of the shaders and where its uniforms are.
  struct Variant {
    ShaderProgram program;
    GLint viewProjection = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
  };

  static bool Build(Variant& variant, bool textured, bool smooth, std::string& error);
  static std::size_t Index(bool textured, bool smooth) {
    return (textured ? 1 : 0) + (smooth ? 2 : 0);
  }
  /// Makes `variant` the program drawn with, for this frame's view and light.
  static void Use(const Variant& variant, const CameraView& view, const Lighting& lighting);

  std::array<Variant, 4> variants_;  // by `Index`
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
};

}  // namespace render
