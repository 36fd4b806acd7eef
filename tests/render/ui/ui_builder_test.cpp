/*
 * Checks the draw list and the button hit targets that a UiBuilder makes from a scene of canvases.
 * A test assembles canvases, boxes and panels through the shared scene helper, calls Build, then
 * reads back rectangle corners, red channels, the backdrop or the targets. Colours serve as
 * identity tags, so the order of reds is the draw order. Several tests change the scene and build
 * again with the same builder, which also shows that results follow the current scene and don't
 * pile up.
 */
#include "render/ui/ui_builder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "render/text/font_atlas.h"
#include "render/ui/ui_atlas.h"
#include "tests/render/support/test_font.h"
#include "tests/render/ui/ui_test_scene.h"

namespace render {
namespace {

// No insets and the reference size, so one reference pixel is one screen pixel and the positions
// given to the scene helpers can be expected unchanged in the output.
constexpr ScreenMetrics kPhone{{1080, 1920}};

/// The red channel of each rectangle drawn, in draw order: the tests tell shapes apart by it.
std::vector<int> Reds(const DrawList2D& list) {
  // Relies on four vertices per rectangle, all of one colour: the first vertex of each group
  // speaks for the whole shape.
  std::vector<int> reds;
  for (std::size_t i = 0; i < list.vertices().size(); i += 4) {
    reds.push_back(list.vertices()[i].color.r);
  }
  return reds;
}

// The inverse of the conversion to 8-bit colour in the draw list: Red(50) must come back from Reds
// as 50, so values should stay within 0 to 255.
engine::Color Red(int value) { return {value / 255.0f, 0, 0, 1}; }

// GoogleTest constructs a new fixture for every test, so scene and builder start empty; within a
// test the same builder is kept across Build calls.
struct UiBuilderTest : ::testing::Test {
  void Build(const ScreenMetrics& screen = kPhone) {
    // The null argument is the font, so scenes built through this helper contain no labels; the
    // atlas test calls the builder directly instead.
    builder.Build(scene.world.scene(), screen, nullptr);
  }
  /// The top-left and bottom-right corners of the `index`th rectangle drawn.
  std::pair<glm::vec2, glm::vec2> Quad(std::size_t index) const {
    // The third vertex of a group is the corner opposite the first. The at() calls throw when
    // fewer rectangles were drawn than the test expects, instead of reading past the end.
    const auto& vertices = builder.drawList().vertices();
    return {vertices.at(4 * index).position, vertices.at(4 * index + 2).position};
  }

  binwright::testing::UiTestScene scene;
  UiBuilder builder;
};

TEST_F(UiBuilderTest, DrawsCanvasesBySortingOrderAndEachTreeParentFirst) {
  // Created first but with the highest sorting order, so its 50 must come last. Hud and Toast
  // share order 0 and keep their creation order.
  engine::GameObject& popup = scene.AddCanvas("Popup", 1);
  scene.AddPanel("Dialog", popup, {0, 0}, {10, 10}, Red(50));
  engine::GameObject& hud = scene.AddCanvas("Hud");
  engine::GameObject& bar = scene.AddPanel("Bar", hud, {0, 0}, {10, 10}, Red(10)).gameObject();
  scene.AddPanel("Coins", bar, {0, 0}, {5, 5}, Red(11));
  // Group has no image and adds no rectangle, yet its child is still reached: 12 follows 11, and
  // both precede Bar's sibling at 20.
  scene.AddPanel("Icon", scene.AddBox("Group", bar, {0, 0}, {5, 5}), {0, 0}, {2, 2}, Red(12));
  scene.AddPanel("Gems", hud, {0, 0}, {10, 10}, Red(20));
  engine::GameObject& toast = scene.AddCanvas("Toast");
  scene.AddPanel("Message", toast, {0, 0}, {10, 10}, Red(30));

  Build();
  EXPECT_EQ(Reds(builder.drawList()), (std::vector<int>{10, 11, 12, 20, 30, 50}));

  Build();
  EXPECT_EQ(Reds(builder.drawList()).size(), 6u) << "a rebuild replaces the last frame";
}

TEST_F(UiBuilderTest, LeavesOutInactiveObjectsDisabledComponentsAndDisabledCanvases) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  scene.AddPanel("Shown", hud, {0, 0}, {10, 10}, Red(1));
  engine::Image& hidden = scene.AddPanel("Hidden", hud, {0, 0}, {10, 10}, Red(2));
  scene.AddPanel("UnderHidden", hidden.gameObject(), {0, 0}, {5, 5}, Red(3));
  // Deactivating the object takes its child along, so both 2 and 3 disappear, though the child
  // itself was never switched off.
  hidden.gameObject().SetActive(false);
  scene.AddPanel("Disabled", hud, {0, 0}, {10, 10}, Red(4)).SetEnabled(false);
  engine::GameObject& off = scene.AddCanvas("Off");
  scene.AddPanel("OnOff", off, {0, 0}, {10, 10}, Red(5));
  off.GetComponent<engine::Canvas>()->SetEnabled(false);

  Build();
  EXPECT_EQ(Reds(builder.drawList()), (std::vector<int>{1}));
}

TEST_F(UiBuilderTest, FollowsCanvasesAddedSwitchedAndDestroyedBetweenFrames) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  scene.AddPanel("Coins", hud, {0, 0}, {10, 10}, Red(1));
  Build();
  ASSERT_EQ(Reds(builder.drawList()), (std::vector<int>{1}));

  engine::GameObject& popup = scene.AddCanvas("Popup", 1);
  scene.AddPanel("Dialog", popup, {0, 0}, {10, 10}, Red(2));
  Build();
  EXPECT_EQ(Reds(builder.drawList()), (std::vector<int>{1, 2})) << "a canvas added later";

  hud.GetComponent<engine::Canvas>()->SetEnabled(false);
  popup.GetComponent<engine::Canvas>()->sortingOrder = -1;
  Build();
  EXPECT_EQ(Reds(builder.drawList()), (std::vector<int>{2})) << "switched off, order changed";

  hud.GetComponent<engine::Canvas>()->SetEnabled(true);
  scene.world.scene().Destroy(popup);
  // A frame runs between the destruction and the rebuild, and popup must not be used from here on.
  scene.world.Frame(1.0f / 60.0f);
  Build();
  EXPECT_EQ(Reds(builder.drawList()), (std::vector<int>{1})) << "a destroyed canvas";
}

TEST_F(UiBuilderTest, PlacesElementsInsideTheirNearestPlacedAncestorAndTheSafeArea) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  engine::GameObject& panel = scene.AddBox("Panel", hud, {100, 200}, {400, 300});
  // No rect of its own: it fills the panel; its child is placed inside the panel too.
  engine::GameObject& plain = scene.world.scene().CreateObject("Plain", &panel.transform());
  plain.AddComponent<engine::Image>();
  scene.AddPanel("Badge", plain, {10, 20}, {30, 40}, {});
  // Stretched along the canvas's bottom edge, 100 high.
  auto& footer = scene.AddPanel("Footer", hud, {0, 0}, {0, 100}, {});
  auto* footerRect = footer.gameObject().GetComponent<engine::RectTransform>();
  // Both anchors lie at y = 1, the bottom, and span x from 0 to 1. The zero width adds nothing to
  // that span, and the pivot at the bottom makes the 100 units of height extend upward.
  footerRect->anchorMin = {0, 1};
  footerRect->anchorMax = {1, 1};
  footerRect->pivot = {0, 1};

  // A notched landscape-ish screen: the safe area starts at (60, 90) and has scale 0.5.
  Build({{660, 1100}, 60, 90, 60, 50});
  // The insets leave 540 by 960, half of the reference size. Panel's (100, 200) becomes 60 + 50 =
  // 110 and 90 + 100 = 190, and its 400 by 300 becomes 200 by 150. Panel draws nothing, so the
  // first rectangle is Plain's.
  EXPECT_EQ(Quad(0), std::make_pair(glm::vec2(110, 190), glm::vec2(310, 340)));
  EXPECT_EQ(Quad(1), std::make_pair(glm::vec2(115, 200), glm::vec2(130, 220)));
  EXPECT_EQ(Quad(2), std::make_pair(glm::vec2(60, 1000), glm::vec2(600, 1050)));
}

TEST_F(UiBuilderTest, ScalesAWindowAboutItsPivotWithEverythingInIt) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  engine::GameObject& window =
      scene.AddPanel("Window", hud, {100, 100}, {400, 200}, {}).gameObject();
  // Pops up from its bottom centre, (300, 300).
  auto* windowRect = window.GetComponent<engine::RectTransform>();
  // Pivot and position change together so that the unscaled window stays at (100, 100) to (500,
  // 300): 300 - 0.5 * 400 = 100 and 300 - 200 = 100.
  windowRect->pivot = {0.5f, 1.0f};
  windowRect->position = {300, 300};
  scene.AddPanel("Close", window, {300, 0}, {100, 100}, {})
      .gameObject()
      .AddComponent<engine::Button>();

  window.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  Build();
  // It and its button shrink toward the pivot.
  EXPECT_EQ(Quad(0), std::make_pair(glm::vec2(200, 200), glm::vec2(400, 300)));
  // Unscaled, the button covers (400, 100) to (500, 200). Halving distances from (300, 300) gives
  // 300 + 50 = 350 and 300 - 100 = 200 for its first corner.
  EXPECT_EQ(Quad(1), std::make_pair(glm::vec2(350, 200), glm::vec2(400, 250)));
  ASSERT_EQ(builder.hitTargets().size(), 1u);
  EXPECT_EQ(builder.hitTargets()[0].min, glm::vec2(350, 200));

  window.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  Build();
  EXPECT_TRUE(builder.drawList().empty());
  EXPECT_TRUE(builder.hitTargets().empty()) << "a closed window cannot be pressed";
}

TEST_F(UiBuilderTest, RecordsInteractableButtonsInDrawOrder) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  const auto addButton = [&](const char* name, glm::vec2 at) -> engine::Button& {
    return scene.AddBox(name, hud, at, {100, 50}).AddComponent<engine::Button>();
  };
  engine::Button& buy = addButton("Buy", {0, 0});
  addButton("Locked", {0, 100}).SetInteractable(false);
  addButton("Disabled", {0, 200}).SetEnabled(false);
  engine::Button& sell = addButton("Sell", {0, 300});
  engine::GameObject& popup = scene.AddCanvas("Popup", 5);
  engine::Button& close =
      scene.AddBox("Close", popup, {0, 0}, {60, 60}).AddComponent<engine::Button>();
  engine::GameObject& hidden = scene.AddBox("Hidden", scene.AddCanvas("Below", -1), {0, 0}, {9, 9});
  hidden.AddComponent<engine::Button>();
  hidden.SetActive(false);

  Build();
  const auto& targets = builder.hitTargets();
  // Stops the test on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].button.get(), &buy);
  EXPECT_EQ(targets[1].button.get(), &sell);
  EXPECT_EQ(targets[1].min, glm::vec2(0, 300));
  EXPECT_EQ(targets[1].max, glm::vec2(100, 350));
  EXPECT_EQ(targets[2].button.get(), &close) << "the popup's canvas is on top";
  EXPECT_TRUE(builder.drawList().empty()) << "buttons draw nothing of their own";
}

TEST_F(UiBuilderTest, DrawsASliderAndNothingOnAScreenWithNoArea) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  auto& slider = scene.AddBox("Capacity", hud, {0, 0}, {200, 20}).AddComponent<engine::Slider>();
  slider.SetValue(0.5f);

  Build();
  ASSERT_EQ(builder.drawList().vertices().size(), 8u);
  // The second rectangle is the filled part: half of the 200 width, at full height.
  EXPECT_EQ(Quad(1), std::make_pair(glm::vec2(0, 0), glm::vec2(100, 20)));

  Build({{0, 0}});
  EXPECT_TRUE(builder.drawList().empty());
}

TEST_F(UiBuilderTest, ACanvasFilledByAnOpaqueImageHidesTheSceneUnlessANotchLeavesSomeShowing) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  scene.AddPanel("Coins", hud, {0, 0}, {100, 100}, Red(1));
  engine::Image& splash = scene.AddPanel("Splash", hud, {0, 0}, {0, 0}, Red(2));
  auto* splashRect = splash.gameObject().GetComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size make the image exactly as large as the canvas,
  // which is what lets it become the backdrop.
  splashRect->anchorMin = {0, 0};
  splashRect->anchorMax = {1, 1};
  scene.AddPanel("Title", splash.gameObject(), {10, 10}, {100, 50}, Red(3));

  Build();
  ASSERT_TRUE(builder.drawList().backdrop().has_value());
  EXPECT_EQ(builder.drawList().backdrop()->r, 2);
  EXPECT_EQ(Reds(builder.drawList()), (std::vector<int>{3})) << "only what lies on it is drawn";

  // With 80 pixels inset at the top the canvas no longer covers the whole screen, so the image is
  // drawn as an ordinary rectangle and Coins beneath it returns.
  Build({{1080, 1920}, 0, 80, 0, 0});
  EXPECT_FALSE(builder.drawList().backdrop().has_value());
  EXPECT_EQ(Reds(builder.drawList()), (std::vector<int>{1, 2, 3}));
}

TEST_F(UiBuilderTest, OnAnAtlasEveryCornerReadsWhereTheAtlasPutsItsMaskBehindABackdropToo) {
  engine::GameObject& hud = scene.AddCanvas("Hud");
  engine::Image& splash = scene.AddPanel("Splash", hud, {0, 0}, {0, 0}, Red(2));
  auto* splashRect = splash.gameObject().GetComponent<engine::RectTransform>();
  splashRect->anchorMin = {0, 0};
  splashRect->anchorMax = {1, 1};
  engine::GameObject& window = splash.gameObject();
  scene.AddPanel("Panel", window, {10, 10}, {100, 50}, Red(3));
  engine::Image& timer = scene.AddPanel("Timer", window, {10, 100}, {80, 80}, Red(4));
  timer.sprite = "circle";
  timer.fillMethod = engine::FillMethod::kRadial;
  timer.SetFillAmount(0.7f);
  engine::Image& gauge = scene.AddPanel("Gauge", window, {100, 100}, {80, 80}, Red(5));
  gauge.sprite = "circle";
  gauge.fillMethod = engine::FillMethod::kHorizontal;
  gauge.SetFillAmount(0.4f);
  scene.AddBox("Capacity", window, {10, 200}, {200, 20})
      .AddComponent<engine::Slider>()
      .SetValue(0.5f);
  auto& label =
      scene.AddBox("Level", window, {10, 300}, {300, 60}).AddComponent<engine::TextLabel>();
  label.text = "Level 3";
  label.plate = {0.1f, 0.2f, 0.3f, 1.0f};

  const FontAtlas* font = binwright::testing::TestFont();
  ASSERT_TRUE(font);
  builder.Build(scene.world.scene(), kPhone, font);
  // A copy, because the next Build replaces the builder's list; a reference would end up comparing
  // that list with itself.
  const DrawList2D own = builder.drawList();
  const UiAtlas atlas(font);
  builder.Build(scene.world.scene(), kPhone, font, &atlas);
  const DrawList2D& placed = builder.drawList();
  ASSERT_TRUE(placed.backdrop().has_value());
  ASSERT_EQ(placed.vertices().size(), own.vertices().size());
  // The atlas may change only texture coordinates. Equal counts and indices also let the loop use
  // one corner number in both lists.
  ASSERT_EQ(placed.indices(), own.indices());
  std::set<Mask2D> masks;
  for (const DrawCommand2D& command : placed.commands()) {
    masks.insert(command.mask);
    // Goes through indices rather than vertices because the mask belongs to the command, and the
    // expected mapping depends on it. Corners shared by triangles are simply checked again.
    for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
      const std::uint32_t corner = placed.indices()[i];
      SCOPED_TRACE(corner);
      const glm::vec2 expected = atlas.Map(command.mask, own.vertices()[corner].uv);
      EXPECT_FLOAT_EQ(placed.vertices()[corner].uv.x, expected.x);
      EXPECT_FLOAT_EQ(placed.vertices()[corner].uv.y, expected.y);
      EXPECT_EQ(placed.vertices()[corner].position, own.vertices()[corner].position);
    }
  }
  EXPECT_EQ(masks.size(), 3u) << "every mask was drawn";
}

}  // namespace
}  // namespace render
