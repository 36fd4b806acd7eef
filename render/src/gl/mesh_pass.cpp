#include "render/gl/mesh_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/gl/mesh_cache.h"
#include "render/gl/render_stats.h"
#include "render/gl/texture_set.h"
#include "render/scene/camera_view.h"
#include "render/scene/scene_frame.h"

namespace render {

namespace {

constexpr std::string_view kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iTextureOffset;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  // Scaled boxes (the floor) need the inverse transpose to keep their normals square.
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  vUv = aUv + iTextureOffset;
  vColor = iColor;
  gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

void PointInstances(std::size_t firstInstance) {
  constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshInstance));
  const std::size_t base = firstInstance * sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(3 + column);
    glVertexAttribPointer(
        3 + column, 4, GL_FLOAT, GL_FALSE, kStride,
        BufferOffset(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribDivisor(3 + column, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(base + offsetof(MeshInstance, color)));
  glVertexAttribDivisor(7, 1);
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(base + offsetof(MeshInstance, textureOffset)));
  glVertexAttribDivisor(8, 1);
}

}  // namespace

bool MeshPass::Create(std::string& error) {
  program_ = ShaderProgram::Build(kVertexShader, kFragmentShader, error);
  if (!program_) return false;
  viewProjectionUniform_ = program_.Uniform("uViewProjection");
  lightDirectionUniform_ = program_.Uniform("uLightDirection");
  lightColorUniform_ = program_.Uniform("uLightColor");
  ambientUniform_ = program_.Uniform("uAmbient");
  glUseProgram(program_.id());
  glUniform1i(program_.Uniform("uTexture"), 0);
  glGenBuffers(1, &instanceBuffer_);
  return true;
}

MeshPass::~MeshPass() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void MeshPass::Draw(const SceneFrame& frame, const CameraView& view, const Lighting& lighting,
                    MeshCache& meshes, TextureSet& textures, RenderStats& stats) {
  std::size_t total = 0;
  for (const MeshBatch* batch : frame.batches()) total += batch->instances.size();
  if (total == 0) return;

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (total > instanceCapacity_) {
    instanceCapacity_ = total * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)),
                 nullptr, GL_STREAM_DRAW);
  }
  std::size_t offset = 0;
  for (const MeshBatch* batch : frame.batches()) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(MeshInstance)),
                    static_cast<GLsizeiptr>(batch->instances.size() * sizeof(MeshInstance)),
                    batch->instances.data());
    offset += batch->instances.size();
  }

  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(lightDirectionUniform_, 1, glm::value_ptr(lighting.direction));
  glUniform3fv(lightColorUniform_, 1, glm::value_ptr(lighting.color));
  glUniform3fv(ambientUniform_, 1, glm::value_ptr(lighting.ambient));
  glActiveTexture(GL_TEXTURE0);

  offset = 0;
  for (const MeshBatch* batch : frame.batches()) {
    const std::size_t first = offset;
    offset += batch->instances.size();
    const GpuMesh* mesh = meshes.Find(batch->mesh);
    if (!mesh) continue;
    if (batch->transparent) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
    }
    glBindVertexArray(mesh->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    PointInstances(first);
    glBindTexture(GL_TEXTURE_2D, textures.material(batch->texture));
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch->instances.size()));
    ++stats.drawCalls;
    stats.meshInstances += batch->instances.size();
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace render
