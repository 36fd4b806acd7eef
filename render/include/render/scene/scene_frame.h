#pragma once

#include <cstdint>
#include <deque>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/graphics/mesh_filter.h"
#include "render/scene/particle_field.h"
#include "render/scene/sight_line.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace render {

class FontAtlas;
struct CameraView;

/// A shape the GPU keeps: a primitive, or the mesh one filter was given from code.
struct MeshKey {
  engine::Primitive primitive = engine::Primitive::kBox;
  /// Only compared and handed to the mesh cache in the frame it was gathered.
  const engine::MeshFilter* dynamic = nullptr;

  friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

/// One drawn copy of a mesh, laid out as the instanced vertex attributes expect.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec2 textureOffset{0.0f};
  /// The `SurfacePattern` painted on it, as a number the shader reads.
  float pattern = 0.0f;
};

/// Every copy of one mesh with one texture: a single instanced draw, however many boxes. Shapes
/// painted with a `SurfacePattern` join the untextured ones.
struct MeshBatch {
  MeshKey mesh;
  std::string texture;
  /// Drawn after the opaque batches, blended.
  bool transparent = false;
  std::vector<MeshInstance> instances;
};

/// A corner of a flat shape drawn in the 3D scene through an alpha mask: glyphs, shadows and
/// particles.
struct MaskVertex3D {
  glm::vec3 position;
  glm::vec2 uv;
  glm::u8vec4 color;
  /// The ring round a glyph's edge (straight alpha); shadows and particles have none.
  glm::u8vec4 outline{0};
};

/// Everything the 3D pass draws in one frame, gathered from the scene without a graphics
/// context. Only enabled components of objects active in the hierarchy appear; objects whose
/// bounds lie wholly outside the view are left out. Solid shapes in the way of the view's sight
/// target are drawn see-through (`kSeeThroughAlpha`), the target's own object excepted.
class SceneFrame {
 public:
  /// How opaque a solid shape in the way of the sight target is drawn, at most.
  static constexpr float kSeeThroughAlpha = 0.4f;

  /// `font` may be null: world labels are then left out.
  void Build(const engine::Scene& scene, const CameraView& view, const FontAtlas* font);

  /// The batches with at least one instance in the order they are drawn, instances sorted too:
  /// opaque ones nearest first, then see-through ones farthest first (see `SortBatches`).
  const std::vector<const MeshBatch*>& batches() const { return drawn_; }
  /// Six corners (two triangles) per shape, each list drawn through one mask: soft ellipses on the
  /// ground under renderers that ask for a shadow (the shape's footprint), particles facing the
  /// camera (both through the circle mask), and the glyphs of every world-space label (through
  /// the font atlas).
  const std::vector<MaskVertex3D>& shadows() const { return shadows_; }
  const std::vector<MaskVertex3D>& particles() const { return particleQuads_; }
  const std::vector<MaskVertex3D>& text() const { return text_; }
  /// Renderers left out because they were out of view, for the benchmarks.
  std::size_t culled() const { return culled_; }

 private:
  struct KeyHash {
    std::size_t operator()(const std::tuple<MeshKey, std::string_view, bool>& key) const;
  };

  /// `mayBlock`: whether the object may stand in the way of the sight target (it is not the
  /// target's own).
  void Visit(const engine::GameObject& object, const glm::mat4& parentMatrix, bool mayBlock);
  void AddRenderer(const engine::GameObject& object, const glm::mat4& model, bool mayBlock);
  void AddWorldLabel(const engine::GameObject& object, const glm::mat4& model);
  MeshBatch& BatchFor(const MeshKey& mesh, std::string_view texture, bool transparent);
  bool InView(const glm::mat4& model) const;
  /// Whether the shape hides some of the sight target.
  bool InTheWay(const MeshKey& mesh, const glm::mat4& model) const;
  void AddParticleQuads();
  void DropUnusedBatches();

  const CameraView* view_ = nullptr;
  const FontAtlas* font_ = nullptr;
  std::optional<SightLine> sight_;
  glm::vec4 planes_[6];  // the view's clipping planes, normals pointing inward
  // Kept between frames so instance storage is reused; a deque, because the index points into it.
  std::deque<MeshBatch> batchStore_;
  std::unordered_map<std::tuple<MeshKey, std::string_view, bool>, std::size_t, KeyHash> index_;
  std::vector<const MeshBatch*> drawn_;
  std::vector<MaskVertex3D> shadows_;
  std::vector<Particle> particles_;  // this frame's, before they become quads
  std::vector<MaskVertex3D> particleQuads_;
  std::vector<MaskVertex3D> text_;
  std::size_t culled_ = 0;
};

}  // namespace render
