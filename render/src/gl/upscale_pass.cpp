/*
 * Stretches a texture over the whole viewport of the bound framebuffer. Create must succeed before
 * Draw, and the caller sets the viewport, depth test, blending and culling.
 */
#include "render/gl/upscale_pass.h"

namespace render {

namespace {

// The corners come from gl_VertexID, without a vertex buffer: vertex 2 gives (0 * 2 - 1, 2 - 1) =
// (-1, 1), which samples the texture at (0, 1).
constexpr std::string_view kUpscaleVertexShader = R"(#version 300 es
out vec2 vUv;
void main() {
  // The viewport's corners as a strip: (-1, -1), (1, -1), (-1, 1), (1, 1).
  vec2 corner = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID & 2) - 1));
  vUv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// High precision: a half float cannot tell 1920 rows apart.
constexpr std::string_view kUpscaleFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

}  // namespace

bool UpscalePass::Create(std::string& error) {
  program_ = ShaderProgram::Build(kUpscaleVertexShader, kUpscaleFragmentShader, error);
  if (!program_) return false;
  glUseProgram(program_.id());
  glUniform1i(program_.Uniform("uPicture"), 0);
  glGenVertexArrays(1, &vertexArray_);
  return true;
}

UpscalePass::~UpscalePass() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void UpscalePass::Draw(GLuint texture) const {
  glUseProgram(program_.id());
  // This array has no attributes enabled, so none left from a mesh take part in the draw.
  glBindVertexArray(vertexArray_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace render
