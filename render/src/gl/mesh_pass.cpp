#include "render/gl/mesh_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/gl/mesh_cache.h"
#include "render/gl/render_stats.h"
#include "render/gl/texture_set.h"
#include "render/scene/camera_view.h"
#include "render/scene/primitive_mesh.h"
#include "render/scene/scene_frame.h"

namespace render {

namespace {

// The shaders come in variants: TEXTURED for materials that name a texture (the rest skip the
// sample, trilinear, the dearest part of a software renderer's fragment), and SMOOTH for curved
// shapes, lit for each pixel. Shapes of flat faces are lit once per vertex instead: the same look,
// and the fragment shader of a plain one only passes its colour on.
constexpr std::string_view kVersion = "#version 300 es\n";
constexpr std::string_view kTexturedDefine = "#define TEXTURED\n";
constexpr std::string_view kSmoothDefine = "#define SMOOTH\n";
// GLSL ES gives floats no default precision in a fragment shader, so this has to come before the
// first float declared there, the lighting uniforms included.
constexpr std::string_view kFragmentPrecision = "precision mediump float;\n";

/// Sunlight and ambient light on a surface facing `normal` (unit length), in whichever stage
/// lights.
constexpr std::string_view kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
vec3 Light(vec3 normal) {
  return uAmbient + uLightColor * max(dot(normal, -uLightDirection), 0.0);
}
)";

constexpr std::string_view kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iTextureOffset;
layout(location = 9) in float iPattern;
uniform mat4 uViewProjection;
out vec4 vColor;
flat out float vPattern;
out vec2 vSlabs;
#ifdef SMOOTH
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  // Scaled boxes (the floor) need the inverse transpose to keep their normals square.
  vec3 normal = transpose(inverse(mat3(iModel))) * aNormal;
#ifdef SMOOTH
  vNormal = normal;
  vColor = iColor;
#else
  vColor = vec4(iColor.rgb * Light(normalize(normal)), iColor.a);
#endif
#ifdef TEXTURED
  vUv = aUv + iTextureOffset;
#endif
  // Only faces looking up are paved: a pattern laid from above would streak down the sides.
  vPattern = normal.y > 0.0 ? iPattern : 0.0;
  vec4 world = iModel * vec4(aPosition, 1.0);
  vSlabs = world.xz / 2.0;  // paving slabs are 2 units wide
  gl_Position = uViewProjection * world;
}
)";

/// The surface patterns (`SurfacePattern`), as brightness factors of a point on the ground,
/// given in slabs. A joint is box-filtered over the pixel's footprint (fwidth), so that it neither
/// shimmers as the camera moves nor vanishes far off; a slab's tone changes only under a joint,
/// where it does not show. Every fragment of the mesh pass runs this (a software renderer works
/// both sides of a branch), so it is kept to a handful of operations, all highp: Mesa's software
/// renderer works mediump through conversions that cost several times the arithmetic.
constexpr std::string_view kSurfacePatterns = R"(
flat in highp float vPattern;
in highp vec2 vSlabs;
const highp float kJointHalfWidth = 0.015;  // in slabs
const highp float kJointShade = 0.13;
const highp float kToneSpread = 0.05;
// `footprint` is the pixel's size in slabs, taken outside any branch (a derivative in a branch
// that differs between neighbouring pixels is undefined).
highp float Paving(highp vec2 slabs, highp float footprint) {
  highp vec2 slab = floor(slabs);
  highp vec2 inSlab = slabs - slab;
  highp vec2 toJoint = min(inSlab, 1.0 - inSlab);
  highp float perPixel = 1.0 / max(footprint, 1e-4);
  // The joint's share of the pixel, faded to its average once a pixel is wider than a joint.
  highp float joint =
      clamp((kJointHalfWidth - min(toJoint.x, toJoint.y)) * perPixel + 0.5, 0.0, 1.0) *
      min(2.0 * kJointHalfWidth * perPixel, 1.0);
  // A cheap hash of the slab's corner: enough to tell neighbours apart.
  highp float tone = fract(52.9829189 * fract(dot(slab, vec2(0.06711056, 0.00583715))));
  return (1.0 + kToneSpread * (tone - 0.5)) * (1.0 - kJointShade * joint);
}
)";

constexpr std::string_view kMeshFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef SMOOTH
in vec3 vNormal;
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
void main() {
  fragColor = vColor;
#ifdef TEXTURED
  fragColor *= texture(uTexture, vUv);
#endif
#ifdef SMOOTH
  fragColor.rgb *= Light(normalize(vNormal));
#endif
  highp vec2 footprint = fwidth(vSlabs);
  if (vPattern > 0.5) fragColor.rgb *= Paving(vSlabs, max(footprint.x, footprint.y));
}
)";

/// One variant of a shader stage: the version line first, as GLSL ES requires, then the
/// variant's switches, and the lighting in the stage that lights.
std::string Source(GLenum stage, bool textured, bool smooth) {
  std::string source(kVersion);
  if (textured) source += kTexturedDefine;
  if (smooth) source += kSmoothDefine;
  const bool fragment = stage == GL_FRAGMENT_SHADER;
  if (fragment) source += kFragmentPrecision;
  if (fragment == smooth) source += kLighting;
  if (fragment) source += kSurfacePatterns;
  source += fragment ? kMeshFragmentShader : kMeshVertexShader;
  return source;
}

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
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(base + offsetof(MeshInstance, pattern)));
  glVertexAttribDivisor(9, 1);
}

}  // namespace

bool MeshPass::Build(Variant& variant, bool textured, bool smooth, std::string& error) {
  variant.program = ShaderProgram::Build(Source(GL_VERTEX_SHADER, textured, smooth),
                                         Source(GL_FRAGMENT_SHADER, textured, smooth), error);
  if (!variant.program) return false;
  variant.viewProjection = variant.program.Uniform("uViewProjection");
  variant.lightDirection = variant.program.Uniform("uLightDirection");
  variant.lightColor = variant.program.Uniform("uLightColor");
  variant.ambient = variant.program.Uniform("uAmbient");
  if (textured) {
    // glUniform1i writes to the program in use and the value stays with that program, so the
    // sampler is set once here. Draw binds its textures to the same unit 0.
    glUseProgram(variant.program.id());
    glUniform1i(variant.program.Uniform("uTexture"), 0);
  }
  return true;
}

void MeshPass::Use(const Variant& variant, const CameraView& view, const Lighting& lighting) {
  glUseProgram(variant.program.id());
  glUniformMatrix4fv(variant.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(variant.lightDirection, 1, glm::value_ptr(lighting.direction));
  glUniform3fv(variant.lightColor, 1, glm::value_ptr(lighting.color));
  glUniform3fv(variant.ambient, 1, glm::value_ptr(lighting.ambient));
}

bool MeshPass::Create(std::string& error) {
  for (const bool textured : {false, true}) {
    for (const bool smooth : {false, true}) {
      if (!Build(variants_[Index(textured, smooth)], textured, smooth, error)) return false;
    }
  }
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
  // The capacity counts instances, and allocating double spares a reallocation for each small
  // growth: 100 instances make room for 200, 150 then fit, and 201 allocate 402.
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

  glActiveTexture(GL_TEXTURE0);
  const Variant* current = nullptr;
  offset = 0;
  for (const MeshBatch* batch : frame.batches()) {
    const std::size_t first = offset;
    // Advanced before a missing mesh can skip the batch: its instances are in the buffer either
    // way, and later offsets must count them.
    offset += batch->instances.size();
    const GpuMesh* mesh = meshes.Find(batch->mesh);
    if (!mesh) continue;
    // Nothing in this loop turns blending off or depth writes on again, so opaque batches have to
    // come before transparent ones, the order SortBatches gives.
    if (batch->transparent) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
    }
    const bool textured = !batch->texture.empty();
    const bool smooth = batch->mesh.dynamic || !HasFlatFaces(batch->mesh.primitive);
    const Variant& variant = variants_[Index(textured, smooth)];
    if (&variant != current) Use(variant, view, lighting);
    current = &variant;
    if (textured) glBindTexture(GL_TEXTURE_2D, textures.material(batch->texture));
    glBindVertexArray(mesh->vertexArray);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, and
    // binding a vertex array does not change that binding, so it is set for each batch before
    // PointInstances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    PointInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch->instances.size()));
    ++stats.drawCalls;
    stats.meshInstances += batch->instances.size();
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace render
