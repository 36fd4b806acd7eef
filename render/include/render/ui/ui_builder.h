#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "render/ui/draw_list_2d.h"
#include "render/ui/hit_target.h"
#include "render/ui/screen_metrics.h"

namespace render {

class FontAtlas;
class UiAtlas;

/// Turns the scene's screen UI into one frame's 2D drawing and the buttons a touch can reach.
/// Canvases draw by `sortingOrder` (lower first, equal ones in scene order); within one, each
/// active object before its children and siblings in order, so later draws lie on top. Kept from
/// frame to frame so that its buffers are reused.
class UiBuilder {
 public:
  /// Replaces the last frame's drawing and hit targets with those of `scene` on `screen`. With a
  /// null `font` screen labels are left out and everything else is drawn. World-space labels are
  /// the 3D pass's, never drawn here. Texture coordinates go into `atlas` as DrawList2D::Clear
  /// says: the renderer's, for a list it draws.
  void Build(const engine::Scene& scene, const ScreenMetrics& screen, const FontAtlas* font,
             const UiAtlas* atlas = nullptr);

  /// The frame's drawing, back to front; more (the joystick) may be added on top.
  DrawList2D& drawList() { return drawList_; }
  const DrawList2D& drawList() const { return drawList_; }
  /// Interactable buttons in draw order: the last one containing a point is the topmost.
  const std::vector<HitTarget>& hitTargets() const { return hitTargets_; }

 private:
  /// Maps an element's reference pixels to the screen: screen = offset + scale * point. Scales
  /// of the objects above compose into it.
  struct Frame {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    engine::RectTransform::Rect rect;  // the element's rect, reference pixels

    glm::vec2 ToScreen(glm::vec2 point) const { return offset + scale * point; }
  };
  struct CanvasEntry {
    int order;
    std::size_t sequence;  // scene order, for equal sorting orders
    const engine::Canvas* canvas;
  };

  /// The scene's canvases, in scene order, found anew only when its components have changed:
  /// a walk of every object each frame costs more than drawing a large yard's UI.
  void FindCanvases(const engine::Scene& scene);
  void Visit(const engine::GameObject& object, const Frame& parent);
  void DrawComponents(const engine::GameObject& object, const Frame& frame);
  void DrawLabel(const engine::TextLabel& label, const Frame& frame);

  DrawList2D drawList_;
  std::vector<HitTarget> hitTargets_;
  std::vector<CanvasEntry> canvases_;
  std::vector<engine::Ref<const engine::Canvas>> found_;
  const engine::Scene* foundIn_ = nullptr;
  std::uint64_t foundAtVersion_ = 0;
  const FontAtlas* font_ = nullptr;
};

}  // namespace render
