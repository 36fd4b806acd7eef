/*
 * Walks a scene's canvases and turns their elements into a 2D draw list and a list of button hit
 * areas. Build starts both afresh, finds and sorts the canvases, then descends each tree through
 * Visit, which passes a Frame down: a rectangle in canvas units and its mapping to the screen.
 * DrawComponents uses that frame to add shapes, text and hit areas, so whatever comes later in the
 * walk lies on top.
 */
#include "render/ui/ui_builder.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "render/text/text_layout.h"
#include "render/text/text_plate.h"
#include "render/ui/canvas_layout.h"
#include "render/ui/ui_shapes.h"

namespace render {

void UiBuilder::Build(const engine::Scene& scene, const ScreenMetrics& screen,
                      const FontAtlas* font, const UiAtlas* atlas) {
  drawList_.Clear(screen.size, atlas);
  hitTargets_.clear();
  canvases_.clear();
  // Kept for DrawLabel; with a null font, labels draw nothing.
  font_ = font;
  FindCanvases(scene);
  for (const engine::Ref<const engine::Canvas>& found : found_) {
    const engine::Canvas* canvas = found.get();
    if (canvas && canvas->isActiveAndEnabled()) {
      // The size before the push numbers the entries in the order found. It breaks ties between
      // equal sorting orders, which std::sort alone may shuffle.
      canvases_.push_back({canvas->sortingOrder, canvases_.size(), canvas});
    }
  }
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  for (const CanvasEntry& entry : canvases_) {
    const CanvasLayout layout = LayoutCanvas(screen, entry.canvas->resolution());
    if (!layout.drawable()) continue;
    const Frame frame{layout.origin, glm::vec2(layout.scale), {{0.0f, 0.0f}, layout.size}};
    // The root is drawn directly because Visit turns back at an object with a Canvas. Its own
    // placement and scale are therefore not applied: it fills the whole canvas.
    const engine::GameObject& root = entry.canvas->gameObject();
    DrawComponents(root, frame);
    for (const engine::Transform* child : root.transform().children()) {
      Visit(child->gameObject(), frame);
    }
  }
}

// Searches the scene again only when it is another scene, its component version has changed or a
// handle has died. Disabled canvases are kept in the list as well, since Build tests that on each
// call.
void UiBuilder::FindCanvases(const engine::Scene& scene) {
  // The handles also catch canvases freed with a scene that another took the place of.
  const bool kept =
      &scene == foundIn_ && scene.componentsVersion() == foundAtVersion_ &&
      std::all_of(found_.begin(), found_.end(), [](const auto& c) { return bool(c); });
  if (kept) return;
  found_.clear();
  scene.ForEachObject([this](const engine::GameObject& object) {
    if (const auto* canvas = object.GetComponent<engine::Canvas>()) found_.emplace_back(canvas);
  });
  foundIn_ = &scene;
  foundAtVersion_ = scene.componentsVersion();
}

void UiBuilder::Visit(const engine::GameObject& object, const Frame& parent) {
  // A canvas inside another is a screen of its own, drawn in its own order.
  if (!object.activeInHierarchy() || object.GetComponent<engine::Canvas>()) return;
  const auto* placement = object.GetComponent<engine::RectTransform>();
  // Without a RectTransform the object takes over its parent's rectangle, and scales about the
  // default pivot.
  Frame frame = parent;
  glm::vec2 pivot = engine::RectTransform::kDefaultPivot;
  if (placement) {
    frame.rect = placement->Place(parent.rect);
    pivot = placement->usablePivot();
  }
  // Scaling about the pivot point P: p -> P + k (p - P), folded into the mapping. A scale that
  // is not above 0 (or NaN) hides the element and everything under it.
  const glm::vec2 k{object.transform().localScale()};
  if (!(k.x > 0.0f) || !(k.y > 0.0f)) return;
  const glm::vec2 pivotPoint = frame.rect.PointAt(pivot);
  // Offset 10, scale 2, P = 50 and k = 0.5 give offset 10 + 2 * 50 * 0.5 = 60 and scale 1. P still
  // lands on 110, as before. The rectangle itself stays unscaled, so children are placed in
  // unscaled units.
  frame.offset = parent.offset + parent.scale * pivotPoint * (1.0f - k);
  frame.scale = parent.scale * k;
  // Before the children, so that they are drawn over their parent.
  DrawComponents(object, frame);
  for (const engine::Transform* child : object.transform().children()) {
    Visit(child->gameObject(), frame);
  }
}

// Components draw in the order they sit on the object, and each is handled by the first type that
// matches.
void UiBuilder::DrawComponents(const engine::GameObject& object, const Frame& frame) {
  const glm::vec2 min = frame.ToScreen(frame.rect.min);
  const glm::vec2 max = frame.ToScreen(frame.rect.max);
  for (const auto& component : object.components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
      AddImageShape(drawList_, min, max, *image);
    } else if (const auto* slider = dynamic_cast<const engine::Slider*>(component.get())) {
      AddSliderShape(drawList_, min, max, *slider);
    } else if (const auto* label = dynamic_cast<const engine::TextLabel*>(component.get())) {
      DrawLabel(*label, frame);
    } else if (auto* button = dynamic_cast<engine::Button*>(component.get())) {
      // A button has no look of its own here; it just records its area in screen coordinates, in
      // drawing order.
      if (button->interactable()) hitTargets_.push_back({button, min, max});
    }
  }
}

void UiBuilder::DrawLabel(const engine::TextLabel& label, const Frame& frame) {
  if (!font_ || label.space != engine::TextSpace::kScreen) return;
  // Laid out at the on-screen line height; a squashed element squashes its text across too.
  const float fontSize = label.fontSize * frame.scale.y;
  const TextBlock block = LayoutText(*font_, label.runs(), fontSize, label.alignment);
  // The font size already carries the vertical scale, so x needs just the ratio: a scale of (1, 2)
  // doubles the line height and halves the glyphs' widths relative to it.
  const glm::vec2 stretch{frame.scale.x / frame.scale.y, 1.0f};
  float across = 0.5f;
  if (label.alignment == engine::TextAlignment::kLeft) across = 0.0f;
  if (label.alignment == engine::TextAlignment::kRight) across = 1.0f;
  // LayoutText puts x = 0 at the left edge, middle or right edge of the lines by alignment, and y
  // = 0 at the block's middle. The anchor is the matching point of the element: for right-aligned
  // text, the middle of its right side.
  const glm::vec2 anchor = frame.ToScreen(frame.rect.PointAt({across, 0.5f}));
  const auto add = [&](const GlyphQuad& quad, glm::u8vec4 outline) {
    drawList_.AddRect(anchor + quad.min * stretch, anchor + quad.max * stretch, quad.color,
                      Mask2D::kFont, quad.uvMin, quad.uvMax, outline);
  };
  // The plate goes first so that the text covers it, and it gets an all-zero outline. It is empty
  // when there are no glyphs or its colour has no alpha.
  for (const GlyphQuad& quad : PlateQuads(*font_, block, fontSize, label.alignment, label.plate)) {
    add(quad, {});
  }
  const glm::u8vec4 outline = ToBytes(label.outline);
  for (const GlyphQuad& quad : block.quads) add(quad, outline);
}

}  // namespace render
