#pragma once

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
/// instanced draw per batch, opaque ones first.
class MeshPass {
 public:
  /// Needs a current context; false with `error` set when the shaders do not build.
  bool Create(std::string& error);
  ~MeshPass();

  void Draw(const SceneFrame& frame, const CameraView& view, const Lighting& lighting,
            MeshCache& meshes, TextureSet& textures, RenderStats& stats);

 private:
  ShaderProgram program_;
  GLint viewProjectionUniform_ = -1;
  GLint lightDirectionUniform_ = -1;
  GLint lightColorUniform_ = -1;
  GLint ambientUniform_ = -1;
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
};

}  // namespace render
