/*
 * Builds the simulated advertisement's screen in code and keeps its texts up to date. The
 * constructor creates the backdrop first, because the other elements hang from it, then the
 * picture, the two changing labels and the close button, and lastly fills the labels through
 * ShowSecondsLeft. AddElement places an object, and AddLabel and AddImage give it content.
 * Pressing the button only sets a shared flag and hides the root; the panel's owner learns of it
 * by asking closed().
 */
#include "game/monetisation/advertisement_panel.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1, always with full alpha: 0xffd24a gives 255, 210 and
// 74, or about 1.0, 0.82 and 0.29. Bits above the lowest 24 are ignored.
constexpr engine::Color FromHex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xffu) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xffu) / 255.0f, static_cast<float>(rgb & 0xffu) / 255.0f,
          1.0f};
}

// Opaque, so that the renderer draws no yard under it.
constexpr engine::Color kBackdrop = FromHex(0x0e1520);
constexpr engine::Color kPicture = FromHex(0x22344f);
constexpr engine::Color kHeading = FromHex(0x9fb4d0);
constexpr engine::Color kTitle = FromHex(0xffd24a);
constexpr engine::Color kText = FromHex(0xffffff);
constexpr engine::Color kButton = FromHex(0xffd24a);
constexpr engine::Color kButtonText = FromHex(0x1b2633);

/// Where an element sits, as `RectTransform` has it: reference pixels of the 1080 x 1920
/// canvas, y down.
struct Placement {
  glm::vec2 anchorMin;
  glm::vec2 anchorMax;
  glm::vec2 pivot;
  glm::vec2 position;
  glm::vec2 size;
};

/// A line across the whole width, centred `y` below the middle of the screen.
Placement Line(float y, float height) {
  // The horizontal anchors already span the parent, so the width adds 0. Under the picture, "whole
  // width" and "middle" mean the picture's own, and a negative y lies above that middle.
  return {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {0.0f, height}};
}

// The new object becomes a child of `parent` in the same scene, and is returned so that a label,
// image or button can be added to it.
engine::GameObject& AddElement(engine::GameObject& parent, std::string name,
                               const Placement& placement) {
  engine::GameObject& element = parent.scene().CreateObject(std::move(name), &parent.transform());
  auto& rect = element.AddComponent<engine::RectTransform>();
  rect.anchorMin = placement.anchorMin;
  rect.anchorMax = placement.anchorMax;
  rect.pivot = placement.pivot;
  rect.position = placement.position;
  rect.size = placement.size;
  return element;
}

engine::TextLabel& AddLabel(engine::GameObject& element, std::string text, float fontSize,
                            engine::Color color) {
  auto& label = element.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

void AddImage(engine::GameObject& element, engine::Color color) {
  element.AddComponent<engine::Image>().color = color;
}

/// The root: a canvas above the game's, all backdrop, taking every touch on it.
engine::GameObject& AddBackdrop(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject(std::string(AdvertisementPanel::kRootName));
  root.AddComponent<engine::Canvas>().sortingOrder = AdvertisementPanel::kSortingOrder;
  AddImage(root, kBackdrop);
  root.AddComponent<engine::Button>();
  return root;
}

void AddPicture(engine::GameObject& root) {
  // Pinned to the top edge by anchor and pivot: it covers y 90 to 180 whatever the canvas height.
  AddLabel(AddElement(root, "Heading",
                      {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 90.0f}, {0.0f, 90.0f}}),
           "Advertisement", 64.0f, kHeading);
  // On a canvas 1920 high the centre is at 960 - 230 = 730, so the picture covers 290 to 1170. The
  // countdown starts at 1265, which leaves a gap between them.
  engine::GameObject& picture =
      AddElement(root, "Picture",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -230.0f}, {880.0f, 880.0f}});
  AddImage(picture, kPicture);
  AddLabel(AddElement(picture, "Title", Line(-90.0f, 260.0f)), "Simulated\nadvertisement", 104.0f,
           kTitle);
  AddLabel(AddElement(picture, "Note", Line(170.0f, 140.0f)),
           "No real advertisement\nis shown here", 56.0f, kHeading);
}

void AddCloseButton(engine::GameObject& root, const std::shared_ptr<bool>& pressed) {
  // Anchor and pivot are both at the bottom, and y points down, so -150 lifts the button off the
  // edge: on a canvas 1920 high it covers 1590 to 1770, below the hint, which ends at 1500.
  engine::GameObject& close = AddElement(
      root, "Close", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -150.0f}, {640.0f, 180.0f}});
  AddImage(close, kButton);
  // Hidden at once, so that the game shows again even where nothing settles the request.
  engine::Ref<engine::GameObject> panel(&root);
  // Captures the flag and a Ref to the root, not the AdvertisementPanel, so a press that comes
  // after the panel object is destroyed touches none of its members.
  close.AddComponent<engine::Button>().clicked.Subscribe([pressed, panel] {
    *pressed = true;
    if (panel) panel->SetActive(false);
  });
  AddLabel(AddElement(close, "Label", Line(0.0f, 180.0f)), "Close", 88.0f, kButtonText);
}

}  // namespace

AdvertisementPanel::AdvertisementPanel(engine::Scene& scene, float seconds) {
  engine::GameObject& root = AddBackdrop(scene);
  root_ = &root;
  AddPicture(root);
  // Created empty and kept, as is the hint, because ShowSecondsLeft writes both. That call must
  // therefore come after these two lines.
  countdown_ = &AddLabel(AddElement(root, "Countdown", Line(370.0f, 130.0f)), "", 110.0f, kText);
  hint_ = &AddLabel(AddElement(root, "Hint", Line(500.0f, 80.0f)), "", 56.0f, kHeading);
  AddCloseButton(root, closePressed_);
  ShowSecondsLeft(seconds);
}

AdvertisementPanel::~AdvertisementPanel() {
  // Every element was created under the root, so this is the only object to destroy. The test
  // covers a root that the scene has already removed.
  if (root_) root_->scene().Destroy(*root_);
}

void AdvertisementPanel::ShowSecondsLeft(float seconds) {
  // The labels can disappear with the scene while the panel object lives on; there is then nothing
  // to write to.
  if (!countdown_ || !hint_) return;
  if (seconds > 0.0f) {
    // Rounded up, so 4.2 reads "5 s" and 0.1 still reads "1 s": the countdown does not show 0
    // before the reward is earned.
    countdown_->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s");
    hint_->SetText("Closing it now skips the reward");
  } else {
    countdown_->SetText("Reward earned!");
    hint_->SetText("Close it to collect your reward");
  }
}

}  // namespace game
