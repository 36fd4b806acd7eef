/*
 * Turns a scene into the lists drawn for one frame: mesh batches, shadow quads, particle quads and
 * world text. Build empties last frame's lists, derives the culling planes and sight line, then
 * walks the object tree from its roots, multiplying matrices downwards. Instances gather in
 * batches that outlive the frame, found through index_, which holds positions in batchStore_ and
 * keys that view the batches' own texture names. After the walk, particles become quads, surplus
 * batches go, and the filled ones are sorted into drawn_. The helpers read view_ and font_, so
 * they work only once Build has set them.
 */
#include "render/scene/scene_frame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "render/scene/camera_view.h"
#include "render/scene/draw_order.h"
#include "render/scene/surface_pattern.h"
#include "render/text/text_layout.h"
#include "render/text/text_plate.h"
#include "render/ui/draw_list_2d.h"

namespace render {

namespace {

/// Shadows lie just above the floor, whose top is at height 0, and fade out with height.
constexpr float kShadowHeight = 0.02f;
constexpr float kShadowFadeHeight = 8.0f;
constexpr float kShadowStrength = 0.38f;
constexpr float kShadowRadiusPerScale = 0.65f;
/// How wide the way to the sight target is kept clear on every side, in units: a character's
/// half width, so that a machine in front of its legs counts as in the way.
constexpr float kSightRadius = 0.5f;
/// Empty batches (renderers of meshes set from code that have gone) tolerated before the
/// store is compacted.
constexpr std::size_t kUnusedBatchLimit = 64;

// Applied to a point, the scale acts first, then the rotation, then the translation.
glm::mat4 LocalMatrix(const engine::Transform& transform) {
  glm::mat4 matrix = glm::translate(glm::mat4(1.0f), transform.localPosition());
  matrix *= glm::mat4_cast(transform.localRotation());
  return glm::scale(matrix, transform.localScale());
}

/// Two triangles around `center` spanning `halfRight` and `halfUp`, the mask's uv square on them.
void AddQuad(std::vector<MaskVertex3D>& out, glm::vec3 center, glm::vec3 halfRight,
             glm::vec3 halfUp, glm::u8vec4 color) {
  const MaskVertex3D a{center - halfRight - halfUp, {0.0f, 1.0f}, color};
  const MaskVertex3D b{center + halfRight - halfUp, {1.0f, 1.0f}, color};
  const MaskVertex3D c{center + halfRight + halfUp, {1.0f, 0.0f}, color};
  const MaskVertex3D d{center - halfRight + halfUp, {0.0f, 0.0f}, color};
  // Both triangles share the diagonal from a to c.
  out.insert(out.end(), {a, b, c, a, c, d});
}

glm::vec4 ToVec4(const engine::Color& color) { return {color.r, color.g, color.b, color.a}; }

}  // namespace

// The texture is hashed by its characters, so a view of a material's name finds the key that views
// the batch's copy.
std::size_t SceneFrame::KeyHash::operator()(
    const std::tuple<MeshKey, std::string_view, bool>& key) const {
  const auto& [mesh, texture, transparent] = key;
  std::size_t hash = std::hash<std::string_view>()(texture);
  hash = hash * 31 + static_cast<std::size_t>(mesh.primitive);
  hash = hash * 31 + std::hash<const void*>()(mesh.dynamic);
  return hash * 2 + (transparent ? 1 : 0);
}

void SceneFrame::Build(const engine::Scene& scene, const CameraView& view, const FontAtlas* font) {
  view_ = &view;
  font_ = font;
  // Only the instances go; the batches keep their places, so the positions in index_ stay right.
  for (MeshBatch& batch : batchStore_) batch.instances.clear();
  shadows_.clear();
  particles_.clear();
  particleQuads_.clear();
  text_.clear();
  culled_ = 0;

  // Inward planes of the view volume, read off the combined matrix.
  const glm::mat4 m = glm::transpose(view.viewProjection);
  // After the transpose m[i] is row i, and each sum restates one clip bound: -w <= x becomes (row
  // 3 + row 0) · point >= 0.
  const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                               m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  // With unit normals the plane equation gives a distance in world units, which InView compares
  // with a radius.
  for (int i = 0; i < 6; ++i) planes_[i] = planes[i] / glm::length(glm::vec3(planes[i]));
  sight_.reset();
  if (view.sightTarget) sight_ = SightLine{view.position, *view.sightTarget, kSightRadius};

  scene.ForEachObject([this](const engine::GameObject& object) {
    // Only roots start a walk; Visit reaches the children itself, and starting at them too would
    // draw them twice.
    if (!object.transform().parent()) Visit(object, glm::mat4(1.0f), /*mayBlock=*/true);
  });

  AddParticleQuads();
  // Must come before drawn_ is filled: compacting moves the batches, which would leave its
  // pointers dangling.
  DropUnusedBatches();
  drawn_.clear();
  for (MeshBatch& batch : batchStore_) {
    if (batch.instances.empty()) continue;
    // Blended surfaces need what lies behind them drawn first, so transparent batches ask for the
    // opposite order.
    SortInstances(batch.instances, view, /*nearestFirst=*/!batch.transparent);
    drawn_.push_back(&batch);
  }
  SortBatches(drawn_, view);
}

void SceneFrame::Visit(const engine::GameObject& object, const glm::mat4& parentMatrix,
                       bool mayBlock) {
  // Returning here skips the whole subtree.
  if (!object.activeInHierarchy()) return;
  const glm::mat4 model = parentMatrix * LocalMatrix(object.transform());
  // Once the walk reaches the focus, the flag stays false for everything below it, so neither it
  // nor its parts turn see-through.
  mayBlock = mayBlock && &object != view_->focus;
  AddRenderer(object, model, mayBlock);
  AddWorldLabel(object, model);
  if (const auto* particles = object.GetComponent<engine::ParticleSystem>();
      particles && particles->enabled()) {
    SimulateParticles(*particles, glm::vec3(model[3]), particles_);
  }
  for (const engine::Transform* child : object.transform().children()) {
    Visit(child->gameObject(), model, mayBlock);
  }
}

void SceneFrame::AddRenderer(const engine::GameObject& object, const glm::mat4& model,
                             bool mayBlock) {
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (!renderer || !renderer->enabled()) return;
  const auto* filter = object.GetComponent<engine::MeshFilter>();
  if (!filter) return;
  // A culled object also casts no shadow, as the shadow is added further down.
  if (!InView(model)) {
    ++culled_;
    return;
  }
  MeshKey key;
  if (filter->dynamic()) {
    if (filter->mesh().triangles.empty()) return;
    // Keyed by the filter's address, so each mesh set from code has a batch of its own.
    key.dynamic = filter;
  } else {
    key.primitive = filter->primitive();
  }
  const engine::Material& material = renderer->material;
  glm::vec4 tint = ToVec4(material.color);
  // Done before the transparency test, so a faded object lands in a transparent batch; min keeps a
  // tint that is already fainter.
  if (mayBlock && InTheWay(key, model)) tint.a = std::min(tint.a, kSeeThroughAlpha);
  const bool transparent = tint.a < 0.999f;
  const SurfacePattern pattern = SurfacePatternNamed(material.texture);
  // A recognised pattern travels as a number with each instance and leaves the texture key empty,
  // so it doesn't split batches.
  const std::string_view texture =
      pattern == SurfacePattern::kNone ? std::string_view(material.texture) : std::string_view();
  BatchFor(key, texture, transparent)
      .instances.push_back(
          {model, tint, material.textureOffset, static_cast<float>(static_cast<int>(pattern))});

  if (!renderer->shadow) return;
  const glm::vec3 position(model[3]);
  // At height 2 the fade is 1 - 2/8 = 0.75 and the alpha 0.285; from 8 up there is no shadow.
  const float fade = 1.0f - std::clamp(position.y / kShadowFadeHeight, 0.0f, 1.0f);
  // The blob follows the shape's footprint, its own x and z axes laid on the ground: a long wall
  // casts a long thin shadow, not a disc as wide as the wall is long over half the yard.
  const glm::vec3 across = kShadowRadiusPerScale * glm::vec3(model[0].x, 0.0f, model[0].z);
  const glm::vec3 along = kShadowRadiusPerScale * glm::vec3(model[2].x, 0.0f, model[2].z);
  const float reach = std::max(glm::length(across), glm::length(along));
  // The negated comparison also turns away a NaN fade.
  if (!(fade > 0.0f) || !(reach > 0.0f)) return;
  const glm::u8vec4 color = ToBytes({0.0f, 0.0f, 0.0f, kShadowStrength * fade});
  const glm::vec3 center(position.x, kShadowHeight, position.z);
  AddQuad(shadows_, center, across, along, color);
}

void SceneFrame::AddWorldLabel(const engine::GameObject& object, const glm::mat4& model) {
  if (!font_) return;
  const auto* label = object.GetComponent<engine::TextLabel>();
  if (!label || !label->enabled() || label->space != engine::TextSpace::kWorld) return;
  if (label->text.empty() || !InView(model)) return;

  glm::mat4 placement = model;
  // Column lengths recover the scale without the rotation.
  if (label->faceCamera) {
    // Keep where it stands and how large it is; take the camera's turn.
    const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
    placement =
        glm::mat4(glm::vec4(view_->right * scale.x, 0.0f), glm::vec4(view_->up * scale.y, 0.0f),
                  glm::vec4(view_->forward * scale.z, 0.0f), model[3]);
  }
  const TextBlock block = LayoutText(*font_, label->runs(), label->fontSize, label->alignment);
  // Layout runs y down; the label's plane has y up.
  const auto add = [&](const GlyphQuad& quad, glm::u8vec4 outline) {
    const glm::u8vec4 color = ToBytes(quad.color);
    const auto corner = [&](float x, float y, glm::vec2 uv) {
      return MaskVertex3D{glm::vec3(placement * glm::vec4(x, -y, 0.0f, 1.0f)), uv, color, outline};
    };
    const MaskVertex3D a = corner(quad.min.x, quad.min.y, quad.uvMin);
    const MaskVertex3D b = corner(quad.max.x, quad.min.y, {quad.uvMax.x, quad.uvMin.y});
    const MaskVertex3D c = corner(quad.max.x, quad.max.y, quad.uvMax);
    const MaskVertex3D d = corner(quad.min.x, quad.max.y, {quad.uvMin.x, quad.uvMax.y});
    text_.insert(text_.end(), {a, b, c, a, c, d});
  };
  // The plate goes in ahead of the glyphs, so in list order the letters come on top.
  for (const GlyphQuad& quad :
       PlateQuads(*font_, block, label->fontSize, label->alignment, label->plate)) {
    add(quad, {});
  }
  const glm::u8vec4 outline = ToBytes(label->outline);
  for (const GlyphQuad& quad : block.quads) add(quad, outline);
}

MeshBatch& SceneFrame::BatchFor(const MeshKey& mesh, std::string_view texture, bool transparent) {
  const auto found = index_.find({mesh, texture, transparent});
  // batchStore_ is a deque, so adding at its end leaves references to earlier batches valid.
  if (found != index_.end()) return batchStore_[found->second];
  MeshBatch& batch = batchStore_.emplace_back();
  batch.mesh = mesh;
  batch.texture = texture;
  batch.transparent = transparent;
  // The key must view the batch's copy of the name, since the argument may view a material's
  // string that changes later.
  index_.emplace(std::make_tuple(mesh, std::string_view(batch.texture), transparent),
                 batchStore_.size() - 1);
  return batch;
}

void SceneFrame::AddParticleQuads() {
  for (const Particle& particle : particles_) {
    const float half = 0.5f * particle.size;
    // Skips zero, negative and NaN sizes.
    if (!(half > 0.0f)) continue;
    AddQuad(particleQuads_, particle.position, view_->right * half, view_->up * half,
            ToBytes(particle.color));
  }
}

bool SceneFrame::InTheWay(const MeshKey& mesh, const glm::mat4& model) const {
  // Flat shapes lie on the floor and meshes from code are guide marks: only solids hide anyone.
  const bool solid = !mesh.dynamic && mesh.primitive != engine::Primitive::kQuad &&
                     mesh.primitive != engine::Primitive::kDisc;
  return solid && sight_ && sight_->IsBlockedBy(model);
}

// Tests a bounding sphere: with radius 1, a centre 0.8 behind a plane stays and one 1.2 behind is
// culled. Near the volume's corners a shape outside may still pass.
bool SceneFrame::InView(const glm::mat4& model) const {
  const glm::vec4 center = model[3];
  const float radius = BoundingRadius(model);
  for (const glm::vec4& plane : planes_) {
    if (glm::dot(glm::vec3(plane), glm::vec3(center)) + plane.w < -radius) return false;
  }
  return true;
}

void SceneFrame::DropUnusedBatches() {
  const auto unused = std::count_if(batchStore_.begin(), batchStore_.end(), [](const auto& b) {
    return b.instances.empty() && b.mesh.dynamic;
  });
  // Exactly 64 are still tolerated; the 65th triggers the rebuild.
  if (static_cast<std::size_t>(unused) <= kUnusedBatchLimit) return;
  std::deque<MeshBatch> kept;
  for (MeshBatch& batch : batchStore_) {
    if (!batch.instances.empty() || !batch.mesh.dynamic) kept.push_back(std::move(batch));
  }
  batchStore_ = std::move(kept);
  // Positions have shifted and the old keys view names that have moved, so the index is rebuilt
  // from scratch.
  index_.clear();
  for (std::size_t i = 0; i < batchStore_.size(); ++i) {
    const MeshBatch& batch = batchStore_[i];
    index_.emplace(std::make_tuple(batch.mesh, std::string_view(batch.texture), batch.transparent),
                   i);
  }
}

}  // namespace render
