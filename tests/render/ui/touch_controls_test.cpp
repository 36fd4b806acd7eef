/*
 * Drives TouchControls through whole gestures: Press decides whether the touch belongs to a button
 * or starts a joystick, Move drags the knob, and Release clicks the button or ends the joystick.
 * Press receives the frame's hit targets and the canvas scale, which sizes the joystick. The
 * fixture fills the target list by hand, so no UI has to be built, and counts clicks through
 * subscriptions.
 */
#include "render/ui/touch_controls.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/render/ui/ui_test_scene.h"

namespace render {
namespace {

/// Two buttons on a 1080 x 1920 screen, the second drawn over part of the first.
struct TouchControlsTest : ::testing::Test {
  TouchControlsTest()
      : shop(AddButton("Shop", {100, 100}, {300, 200}, shopClicks)),
        close(AddButton("Close", {250, 150}, {350, 250}, closeClicks)) {}

  // Targets are appended in draw order, so a later button lies on top of an earlier one. The
  // subscription holds a reference to the counter, which must live as long as the button.
  engine::Button& AddButton(const char* name, glm::vec2 min, glm::vec2 max, int& clicks) {
    auto& button = scene.world.scene().CreateObject(name).AddComponent<engine::Button>();
    button.clicked.Subscribe([&clicks] { ++clicks; });
    targets.push_back({&button, min, max});
    return button;
  }
  void Tap(glm::vec2 press, glm::vec2 release) {
    controls.Press(press, targets, 1.0f);
    controls.Release(release);
  }

  // The declaration order matters: AddButton runs while shop and close are being initialised and
  // uses the scene, the targets and the counters, so these must come first.
  binwright::testing::UiTestScene scene;
  std::vector<HitTarget> targets;
  int shopClicks = 0;
  int closeClicks = 0;
  engine::Button& shop;
  engine::Button& close;
  TouchControls controls;
};

TEST_F(TouchControlsTest, AButtonClicksWhenReleasedOverItOnly) {
  Tap({150, 150}, {160, 190});
  EXPECT_EQ(shopClicks, 1);
  Tap({150, 150}, {150, 500});
  EXPECT_EQ(shopClicks, 1) << "released off the button";
  // (260, 160) lies in both rectangles, which share (250, 150)..(300, 200). The release at (340,
  // 240) lies in Close alone.
  Tap({260, 160}, {340, 240});
  EXPECT_EQ(closeClicks, 1) << "the topmost of two overlapping buttons";
  EXPECT_EQ(shopClicks, 1);
  Tap({150, 500}, {150, 150});
  EXPECT_EQ(shopClicks, 1) << "a drag that starts off every button never clicks";

  // The target list still holds the shop entry, so whether a button is interactable has to be
  // asked during the gesture and not just when targets are recorded.
  shop.SetInteractable(false);
  Tap({150, 150}, {150, 150});
  EXPECT_EQ(shopClicks, 1) << "not interactable";
  EXPECT_FALSE(controls.joystickActive());
}

TEST_F(TouchControlsTest, AButtonDestroyedDuringThePressIsNotClicked) {
  controls.Press({150, 150}, targets, 1.0f);
  scene.world.scene().Destroy(shop.gameObject());
  // The target list is left as it was, so the release meets an entry whose button is gone and must
  // neither touch nor click it.
  scene.world.Frame(0.016f);
  controls.Release({150, 150});
  EXPECT_EQ(shopClicks, 0);
}

TEST_F(TouchControlsTest, AJoystickStartsWhereThePressFallsOffEveryButton) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  controls.Press({500, 1000}, targets, 0.5f);  // base radius 80 px on this screen
  ASSERT_TRUE(controls.joystickActive());
  EXPECT_EQ(controls.baseCenter(), glm::vec2(500, 1000));
  EXPECT_EQ(controls.direction(), glm::vec2(0, 0));

  // Each drag is measured from the press point, not from the previous row. With a radius of 80, 40
  // px right gives 40 / 80 = 0.5. (620, 1120) is 120 px off on both axes and is pulled back to 80
  // / sqrt(2) = 56.57 on each. The last row depends on the one before it: a NaN move is ignored
  // and the knob stays put.
  const struct {
    glm::vec2 point, knob, direction;
  } drags[] = {
      {{540, 1000}, {540, 1000}, {0.5f, 0}},
      {{500, 1040}, {500, 1040}, {0, -0.5f}},  // screen down is backward
      {{500, 700}, {500, 920}, {0, 1}},        // clamped to the base
      {{620, 1120}, {556.5685f, 1056.5685f}, {0.7071068f, -0.7071068f}},
      {{505, 995}, {505, 995}, {0, 0}},  // in the dead zone
      {{nan, 1000}, {505, 995}, {0, 0}},
  };
  for (const auto& drag : drags) {
    SCOPED_TRACE(::testing::Message() << drag.point.x << ", " << drag.point.y);
    controls.Move(drag.point);
    EXPECT_NEAR(controls.knobCenter().x, drag.knob.x, 1e-3f);
    EXPECT_NEAR(controls.knobCenter().y, drag.knob.y, 1e-3f);
    EXPECT_NEAR(controls.direction().x, drag.direction.x, 1e-5f);
    EXPECT_NEAR(controls.direction().y, drag.direction.y, 1e-5f);
  }

  controls.Release({505, 995});
  EXPECT_FALSE(controls.joystickActive());
  EXPECT_EQ(controls.direction(), glm::vec2(0, 0));
  EXPECT_EQ(shopClicks + closeClicks, 0);
}

TEST_F(TouchControlsTest, DrawsTheBaseAndTheKnobWhereTheDragIsWhileActive) {
  DrawList2D list;
  controls.Draw(list);
  EXPECT_TRUE(list.empty());

  controls.Press({500, 1000}, targets, 1.0f);
  // At scale 1 the base radius is 160 px, so a drag of 300 px down is clamped and the knob's
  // centre ends at 1000 + 160 = 1160.
  controls.Move({500, 1300});
  controls.Draw(list);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].mask, Mask2D::kCircle);
  const auto& vertices = list.vertices();
  ASSERT_EQ(vertices.size(), 8u);
  // A quad's vertices 0 and 2 are opposite corners, so their midpoint is its centre. The base is
  // quad 0 and the knob quad 1, drawn over it.
  const auto centre = [&](std::size_t quad) {
    return (vertices[4 * quad].position + vertices[4 * quad + 2].position) * 0.5f;
  };
  EXPECT_EQ(centre(0), glm::vec2(500, 1000));
  EXPECT_EQ(vertices[2].position - vertices[0].position, glm::vec2(320, 320));
  EXPECT_EQ(centre(1), glm::vec2(500, 1160));
  EXPECT_EQ(vertices[6].position - vertices[4].position, glm::vec2(140, 140));
  EXPECT_GT(vertices[4].color.a, vertices[0].color.a) << "the knob stands out from its base";

  controls.Release({500, 1300});
  list.Clear();
  controls.Draw(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace render
