/*
 * Draws textured triangles through an alpha mask, either loose 3D vertices under a caller's matrix
 * or a whole indexed UI list in screen pixels. The scene path binds one mask per call and issues
 * one draw. The UI path sorts triangles into opaque and blended ones, uploads both in one index
 * buffer and issues at most two draws, using the depth buffer to restore the list's order. Create
 * must succeed, with a GL context current, before either Draw is called; both paths share the mask
 * program, so each sets the uniforms the other may have changed.
 */
#include "render/gl/mask_pass.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "render/gl/render_stats.h"

namespace render {

namespace {

// In an indexed draw gl_VertexID is the index's value, not its place in the index buffer, so
// regrouping triangles leaves their depths unchanged.
constexpr std::string_view kMaskVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uMatrix;
// The UI's depth step per vertex, 0 in the scene: a UI vertex's depth is its place in the draw
// order, the later the nearer, so that drawing it out of order still puts it where it belongs.
uniform float uOrderDepth;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
  if (uOrderDepth > 0.0) gl_Position.z = 1.0 - float(gl_VertexID + 1) * uOrderDepth;
}
)";

// Paired with the same vertex shader as the mask program, so both UI draws compute depth alike.
constexpr std::string_view kSolidFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The fall of 32 a texel is 128 / FontAtlas::kFieldSpread with a spread of 4; another spread needs
// another kOutlineEdge. The ring is scaled by 1 - fill so that it shows only where the glyph does
// not cover it, and the lower bound on the divisor avoids dividing by zero where both are absent.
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

/// Opaque plain shapes (solid, alpha 255) need none of the mask shader's work, and they cover most
/// of the UI's pixels: their triangles go first in `out`, `opaqueCount` indices, then every other
/// triangle in draw order.
void SplitOpaque(const DrawList2D& list, std::vector<std::uint32_t>& out,
                 std::vector<std::uint32_t>& blended, std::size_t& opaqueCount) {
  out.clear();
  blended.clear();
  const std::vector<std::uint32_t>& indices = list.indices();
  const std::vector<Vertex2D>& vertices = list.vertices();
  const auto opaque = [&](std::size_t i) { return vertices[indices[i]].color.a == 255; };
  for (const DrawCommand2D& command : list.commands()) {
    const std::size_t end = command.firstIndex + command.indexCount;
    // Steps by whole triangles; one or two indices left over at a command's end are dropped.
    for (std::size_t i = command.firstIndex; i + 3 <= end; i += 3) {
      const bool solid =
          command.mask == Mask2D::kWhite && opaque(i) && opaque(i + 1) && opaque(i + 2);
      std::vector<std::uint32_t>& into = solid ? out : blended;
      into.insert(into.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                  indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
  }
  // Taken before the blended indices are appended, since it marks where the second draw starts:
  // two opaque quads and one glyph give 12 of 18 indices.
  opaqueCount = out.size();
  out.insert(out.end(), blended.begin(), blended.end());
}

// Records the layout in the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER
// at the time, so both must be bound first. Locations 0 to 3 match the vertex shader, and colour
// bytes are normalised, 255 becoming 1.0. With two position components GL supplies z as 0.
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
  orderDepthUniform_ = program_.Uniform("uOrderDepth");
  // A sampler uniform is stored in the program in use, so pointing uMask at unit 0 once is enough.
  glUseProgram(program_.id());
  glUniform1i(program_.Uniform("uMask"), 0);
  solidProgram_ = ShaderProgram::Build(kMaskVertexShader, kSolidFragmentShader, error);
  if (!solidProgram_) return false;
  solidMatrixUniform_ = solidProgram_.Uniform("uMatrix");
  solidOrderDepthUniform_ = solidProgram_.Uniform("uOrderDepth");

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
  // The index buffer binding belongs to the vertex array, so this must happen while uiArray_ is
  // bound.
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
  // Create makes these objects together, after its last early return, so one handle tells whether
  // all exist.
  if (sceneBuffer_) glDeleteBuffers(3, buffers);
}

// Replaces the buffer's contents from the start. `capacity` is in bytes and must stay paired with
// its buffer: 100 bytes allocate 200, and a later 150 fit without reallocating. For index data the
// owning vertex array must already be bound.
void MaskPass::Upload(GLenum target, GLuint buffer, const void* data, std::size_t bytes,
                      std::size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = bytes * 2;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Expects program_ in use and texture unit 0 active. Only the font mask is read as a distance
// field here; the others are plain coverage.
void MaskPass::Bind(Mask2D mask, const TextureSet& textures) {
  glBindTexture(GL_TEXTURE_2D, textures.sceneMask(mask));
  glUniform1i(fieldUniform_, mask == Mask2D::kFont ? 1 : 0);
}

void MaskPass::Draw(std::span<const MaskVertex3D> vertices, Mask2D mask, const TextureSet& textures,
                    const glm::mat4& matrix, RenderStats& stats) {
  if (vertices.empty()) return;
  glUseProgram(program_.id());
  glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, glm::value_ptr(matrix));
  // The UI draw leaves its own step in this uniform; 0 keeps the depth the matrix gives.
  glUniform1f(orderDepthUniform_, 0.0f);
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
  std::size_t opaqueCount = 0;
  SplitOpaque(list, indices_, blended_, opaqueCount);
  // Bottom and top are swapped so that y runs down, pixel (0, 0) being the top-left corner.
  const glm::mat4 pixels = glm::ortho(0.0f, viewport.x, viewport.y, 0.0f, -1.0f, 1.0f);
  // Keeps every depth strictly between -1 and 1: four vertices give a step of 0.4 and depths 0.6,
  // 0.2, -0.2 and -0.6.
  const float orderDepth = 2.0f / static_cast<float>(list.vertices().size() + 1);
  glBindVertexArray(uiArray_);
  Upload(GL_ARRAY_BUFFER, uiBuffer_, list.vertices().data(),
         list.vertices().size() * sizeof(Vertex2D), uiCapacity_);
  Upload(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_, indices_.data(),
         indices_.size() * sizeof(std::uint32_t), uiIndexCapacity_);
  // glClear obeys the depth mask, which the blended draw below turns off, so writes must be on
  // before clearing.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  if (opaqueCount > 0) {
    glUseProgram(solidProgram_.id());
    glUniformMatrix4fv(solidMatrixUniform_, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1f(solidOrderDepthUniform_, orderDepth);
    // Opaque triangles need no blending; it is turned on again for the blended draw.
    glDisable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(opaqueCount), GL_UNSIGNED_INT,
                   BufferOffset(0));
    glEnable(GL_BLEND);
    ++stats.drawCalls;
  }
  if (indices_.size() > opaqueCount) {
    glUseProgram(program_.id());
    glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1f(orderDepthUniform_, orderDepth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.ui());
    // Every mask in the UI atlas is a distance field, so no per-command switch is needed.
    glUniform1i(fieldUniform_, 1);
    // What lies under an opaque shape drawn later in the order fails the depth test.
    glDepthMask(GL_FALSE);
    // The offset is in bytes: after 12 opaque indices the draw starts at byte 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size() - opaqueCount),
                   GL_UNSIGNED_INT, BufferOffset(opaqueCount * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  glDisable(GL_DEPTH_TEST);
}

}  // namespace render
