#pragma once

#include <string>

#include "render/gl/gl.h"
#include "render/gl/shader_program.h"

namespace render {

/// Shows a picture drawn smaller, the scene at its render scale, over the whole bound viewport,
/// filtered linearly. The viewport's own rectangle as two triangles: a software renderer fills
/// that faster than one larger triangle clipped to it.
class UpscalePass {
 public:
  /// Needs a current context; false with `error` set when the shaders do not build.
  bool Create(std::string& error);
  ~UpscalePass();

  /// Replaces the viewport's colour with `texture`'s, opaque; depth is left alone.
  void Draw(GLuint texture) const;

 private:
  ShaderProgram program_;
  GLuint vertexArray_ = 0;  // empty: the corners come from the vertex index
};

}  // namespace render
