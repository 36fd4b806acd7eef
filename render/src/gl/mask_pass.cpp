#include "render/gl/mask_pass.h"

#include <cassert>
#include <cstdint>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/gl/render_stats.h"

namespace render {

namespace {

constexpr std::string_view kMaskVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kMaskFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uMask;
uniform bool uField;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
out vec4 fragColor;
// The outline's outer edge: two texels outside the glyph's, where the field falls 32 a texel.
const float kOutlineEdge = 0.5 - 64.0 / 255.0;
void main() {
  float mask = texture(uMask, vUv).r;
  if (!uField) {
    fragColor = vec4(vColor.rgb, vColor.a * mask);
    return;
  }
  // A distance field's edge is where it crosses half: smoothed over one screen pixel, it stays
  // sharp however large the glyph is drawn. The outline is the same field cut lower, under
  // the glyph.
  float pixel = max(fwidth(mask), 1.0 / 255.0);
  float fill = vColor.a * clamp((mask - 0.5) / pixel + 0.5, 0.0, 1.0);
  float ring = vOutline.a * clamp((mask - kOutlineEdge) / pixel + 0.5, 0.0, 1.0) * (1.0 - fill);
  float alpha = fill + ring;
  fragColor = vec4((vColor.rgb * fill + vOutline.rgb * ring) / max(alpha, 1.0 / 255.0), alpha);
}
)";

template <class Vertex>
void Describe(GLint positionSize, std::size_t positionOffset, std::size_t uvOffset,
              std::size_t colorOffset, std::size_t outlineOffset) {
  constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, kStride, BufferOffset(positionOffset));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, BufferOffset(uvOffset));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, BufferOffset(colorOffset));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, BufferOffset(outlineOffset));
}

}  // namespace

bool MaskPass::Create(std::string& error) {
  program_ = ShaderProgram::Build(kMaskVertexShader, kMaskFragmentShader, error);
  if (!program_) return false;
  matrixUniform_ = program_.Uniform("uMatrix");
  fieldUniform_ = program_.Uniform("uField");
  glUseProgram(program_.id());
  glUniform1i(program_.Uniform("uMask"), 0);

  glGenVertexArrays(1, &sceneArray_);
  glBindVertexArray(sceneArray_);
  glGenBuffers(1, &sceneBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, sceneBuffer_);
  Describe<MaskVertex3D>(3, offsetof(MaskVertex3D, position), offsetof(MaskVertex3D, uv),
                         offsetof(MaskVertex3D, color), offsetof(MaskVertex3D, outline));

  glGenVertexArrays(1, &uiArray_);
  glBindVertexArray(uiArray_);
  glGenBuffers(1, &uiBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glGenBuffers(1, &uiIndexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  Describe<Vertex2D>(2, offsetof(Vertex2D, position), offsetof(Vertex2D, uv),
                     offsetof(Vertex2D, color), offsetof(Vertex2D, outline));
  glBindVertexArray(0);
  return true;
}

MaskPass::~MaskPass() {
  const GLuint arrays[] = {sceneArray_, uiArray_};
  const GLuint buffers[] = {sceneBuffer_, uiBuffer_, uiIndexBuffer_};
  if (sceneArray_) glDeleteVertexArrays(2, arrays);
  if (sceneBuffer_) glDeleteBuffers(3, buffers);
}

void MaskPass::Upload(GLenum target, GLuint buffer, const void* data, std::size_t bytes,
                      std::size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = bytes * 2;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void MaskPass::Bind(Mask2D mask, const TextureSet& textures) {
  glBindTexture(GL_TEXTURE_2D, textures.sceneMask(mask));
  glUniform1i(fieldUniform_, mask == Mask2D::kFont ? 1 : 0);
}

void MaskPass::Draw(std::span<const MaskVertex3D> vertices, Mask2D mask, const TextureSet& textures,
                    const glm::mat4& matrix, RenderStats& stats) {
  if (vertices.empty()) return;
  glUseProgram(program_.id());
  glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, glm::value_ptr(matrix));
  glBindVertexArray(sceneArray_);
  Upload(GL_ARRAY_BUFFER, sceneBuffer_, vertices.data(), vertices.size_bytes(), sceneCapacity_);
  glActiveTexture(GL_TEXTURE0);
  Bind(mask, textures);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats.drawCalls;
}

void MaskPass::Draw(const DrawList2D& list, glm::vec2 viewport, const TextureSet& textures,
                    RenderStats& stats) {
  if (list.empty()) return;
  assert(list.atlas() == &textures.uiAtlas() &&
         "MaskPass: build the UI's list on the atlas it is drawn through");
  const glm::mat4 pixels = glm::ortho(0.0f, viewport.x, viewport.y, 0.0f, -1.0f, 1.0f);
  glUseProgram(program_.id());
  glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, glm::value_ptr(pixels));
  glBindVertexArray(uiArray_);
  Upload(GL_ARRAY_BUFFER, uiBuffer_, list.vertices().data(),
         list.vertices().size() * sizeof(Vertex2D), uiCapacity_);
  Upload(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_, list.indices().data(),
         list.indices().size() * sizeof(std::uint32_t), uiIndexCapacity_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures.ui());
  glUniform1i(fieldUniform_, 1);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices().size()), GL_UNSIGNED_INT,
                 BufferOffset(0));
  ++stats.drawCalls;
}

}  // namespace render
