#pragma once

#include <string>
#include <string_view>

#include "render/gl/gl.h"

namespace render {

/// A linked vertex and fragment shader pair, deleted with this object.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;

  /// Compiles and links; on failure returns an empty program and sets `error` to the driver's
  /// log.
  static ShaderProgram Build(std::string_view vertexSource, std::string_view fragmentSource,
                             std::string& error);

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  /// The location of a uniform, -1 when the program has none of that name.
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  explicit ShaderProgram(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

}  // namespace render
