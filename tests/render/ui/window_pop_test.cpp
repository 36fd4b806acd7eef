// A window as scene files make one: an animator driven by the bool "show" scales it in and out,
// and the UI follows its scale.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "render/ui/ui_builder.h"
#include "tests/support/quiet_world.h"

namespace render {
namespace {

// The window starts in Closed, which has no clip, so it keeps the scale of 0 set on the object.
// Starting in Hidden would play PopOut, whose first key is full size, and the window would flash
// up on load. Both clips last 0.25 seconds. The button has no scale of its own and depends on its
// parent's.
constexpr std::string_view kWindowScene = R"({
  "animation": {
    "clips": {
      "PopIn": {"curves": {".": {"scale": [[0, [0, 0, 1]], [0.25, [1, 1, 1]]]}}},
      "PopOut": {"curves": {".": {"scale": [[0, [1, 1, 1]], [0.25, [0, 0, 1]]]}}}
    },
    "controllers": {
      "Window": {
        "parameters": {"show": false},
        "states": {"Closed": {}, "Hidden": {"clip": "PopOut"}, "Shown": {"clip": "PopIn"}},
        "default": "Closed",
        "transitions": [
          {"from": "Closed", "to": "Shown", "when": ["show"]},
          {"from": "Hidden", "to": "Shown", "when": ["show"]},
          {"from": "Shown", "to": "Hidden", "when": ["!show"]}
        ]
      }
    }
  },
  "objects": [{
    "name": "Canvas",
    "components": [{"type": "Canvas"}],
    "children": [{
      "name": "Shop",
      "scale": [0, 0, 1],
      "components": [
        {"type": "RectTransform", "size": [600, 400]},
        {"type": "Image", "color": "#ffffff"},
        {"type": "Animator", "controller": "Window"}
      ],
      "children": [{
        "name": "Buy",
        "components": [
          {"type": "RectTransform", "size": [200, 100]},
          {"type": "Image", "color": "#00ff00"},
          {"type": "Button"}
        ]
      }]
    }]
  }]
})";

TEST(WindowPop, TheBoolShowScalesTheWindowInAndOutAndItsButtonWithIt) {
  engine::World world(binwright::testing::QuietWorld());
  std::string error;
  ASSERT_TRUE(engine::LoadScene(world, "window.json", kWindowScene, error)) << error;
  // The animator sits on the window object itself, and its clips address that object as ".".
  auto* animator = world.scene().Find("Canvas/Shop")->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);

  UiBuilder ui;
  const ScreenMetrics phone{{1080.0f, 1920.0f}};
  // Each call rebuilds the UI, so the hit targets read after it belong to the same moment; without
  // a call they would be stale. The window's image is drawn before its child, so the first two
  // vertices are the window's top corners.
  const auto windowWidth = [&] {
    ui.Build(world.scene(), phone, nullptr);
    if (ui.drawList().empty()) return 0.0f;
    const auto& corners = ui.drawList().vertices();
    return corners[1].position.x - corners[0].position.x;
  };
  // Advances the world in fixed steps, which keeps the animation times the same on any machine.
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  };

  run(2);
  EXPECT_EQ(windowWidth(), 0.0f) << "hidden: nothing drawn";
  EXPECT_TRUE(ui.hitTargets().empty()) << "hidden: nothing to press";

  animator->SetBool("show", true);
  // 8 frames are about 0.13 s, inside the 0.25 s clip, so the width must lie strictly between
  // closed and open. The exact value is left open, as it depends on how the keys are blended.
  run(8);
  const float halfway = windowWidth();
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 600.0f);
  // Together with the first 8 this makes 28 frames, about 0.47 s. The clip is over, and the window
  // must hold its last key.
  run(20);
  EXPECT_NEAR(windowWidth(), 600.0f, 0.01f);
  ASSERT_EQ(ui.hitTargets().size(), 1u);
  // At full scale the button's pressable width is its own 200 units again.
  EXPECT_NEAR(ui.hitTargets()[0].max.x - ui.hitTargets()[0].min.x, 200.0f, 0.01f);

  animator->SetBool("show", false);
  // Half a second is twice the length of PopOut, so the window has reached scale 0 and must stay
  // there.
  run(30);
  EXPECT_EQ(windowWidth(), 0.0f) << "popped out again";
}

}  // namespace
}  // namespace render
