/*
 * Checks the UI components together, as one screen loaded from JSON whose button drives a sound, a
 * particle effect, a label and an image. The first test follows the whole path: the loader fills
 * the fields and corrects unusable ones, a click runs the bindings, and frames then let the sound
 * run out. The second feeds the loader one wrong value at a time and checks the path in its error.
 * The two show where the line lies: a number out of range is corrected, but a value of the wrong
 * kind fails the load.
 */
#include "engine/ui/ui_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

/// A small screen as the game's scene files write one: a shop panel whose button plays a coin
/// sound and a sparkle.
constexpr const char* kShop = R"({
  "audio": {"clips": {"coin": {"length": 0.25}}},
  "objects": [
    {"name": "Effects", "components": [
      {"type": "AudioSource", "clip": "coin", "volume": 0.8},
      {"type": "ParticleSystem", "duration": 0.5}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Capacity", "components": [{"type": "Slider", "min": 0, "max": 40, "value": 55}]},
      {"name": "Timer", "components": [{"type": "Image", "sprite": "ring", "color": "#ffffff80",
                                        "fillMethod": "radial", "fillAmount": 0.25}]},
      {"name": "Money", "components": [{"type": "TextLabel", "text": "<#ffd700>$</#>120",
                                        "fontSize": 48, "alignment": "right"}]},
      {"name": "Buy", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "Effects", "component": "AudioSource"}, "method": "Play"},
        {"target": {"ref": "Effects", "component": "ParticleSystem"}, "method": "Play"},
        {"target": {"ref": "Hud/Money", "component": "TextLabel"}, "method": "SetText",
         "argument": "$95"},
        {"target": {"ref": "Hud/Timer", "component": "Image"}, "method": "SetFillAmount",
         "argument": 1}]}]}
    ]},
    {"name": "Popup", "components": [{"type": "Canvas", "referenceResolution": [0, 1920],
                                      "sortingOrder": 2}]}
  ]
})";

TEST(CanvasScene, AShopScreenLoadsAndItsButtonDrivesTheOtherTypes) {
  World world;
  world.log().SetSink([](Log::Level, std::string_view) {});
  world.log().SetCapture(true);
  std::string error;
  ASSERT_TRUE(LoadScene(world, "shop.json", kShop, error)) << error;
  Scene& scene = world.scene();

  // Hud names no resolution, so this is the default, the same one that Popup falls back to.
  EXPECT_EQ(scene.Find("Hud")->GetComponent<Canvas>()->resolution(), glm::vec2(1080, 1920));
  auto* popup = scene.Find("Popup")->GetComponent<Canvas>();
  // The file gives [0, 1920]. A width of 0 cannot be scaled to, so the size is replaced and a line
  // is logged.
  EXPECT_EQ(popup->resolution(), glm::vec2(1080, 1920)) << "an unusable size falls back";
  EXPECT_TRUE(world.log().Contains("Canvas \"Popup\": reference resolution"));
  EXPECT_EQ(popup->sortingOrder, 2);
  // The file asks for 55, above the maximum of 40.
  EXPECT_FLOAT_EQ(scene.Find("Hud/Capacity")->GetComponent<Slider>()->value(), 40.0f);
  auto* timer = scene.Find("Hud/Timer")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(timer->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(timer->color.a, 128 / 255.0f);
  auto* money = scene.Find("Hud/Money")->GetComponent<TextLabel>();
  EXPECT_EQ(money->alignment, TextAlignment::kRight);
  // One run for the coloured "$" and one for "120" in the label's own colour.
  EXPECT_EQ(money->runs().size(), 2u);

  auto* sound = scene.Find("Effects")->GetComponent<AudioSource>();
  auto* sparkle = scene.Find("Effects")->GetComponent<ParticleSystem>();
  // Loading the clip must not start it, or the check after the click would prove nothing.
  EXPECT_FALSE(sound->isPlaying());
  ASSERT_TRUE(scene.Find("Hud/Buy")->GetComponent<Button>()->Click());
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sparkle->isPlaying());
  // SetText replaces the whole text, tags included.
  EXPECT_EQ(money->text, "$95");
  EXPECT_FLOAT_EQ(timer->fillAmount(), 1.0f);
  // Three frames of 0.1 make 0.3 seconds: past the coin's length of 0.25, but within the particle
  // system's duration of 0.5.
  world.Frame(0.1f);
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(sparkle->isPlaying());
}

TEST(CanvasScene, AWrongValueForAControlFailsWithItsPath) {
  // Two rows use an unknown word for a choice, one a string where a number belongs, and one a list
  // that is too short. For the choices, the error also lists the accepted words.
  const struct {
    const char* component;
    const char* error;
  } rows[] = {
      {R"({"type": "Image", "fillMethod": "vertical"})",
       "objects[0].components[0].fillMethod: expected one of \"none\" \"horizontal\" \"radial\""},
      {R"({"type": "TextLabel", "space": "overlay"})",
       "objects[0].components[0].space: expected one of \"screen\" \"world\""},
      {R"({"type": "Slider", "value": "full"})",
       "objects[0].components[0].value: expected a number"},
      {R"({"type": "Canvas", "referenceResolution": [1080]})",
       "objects[0].components[0].referenceResolution: expected [x, y]"},
  };
  // Each row gets a new world and error string, so nothing from one failed load can reach the
  // next.
  for (const auto& row : rows) {
    World world;
    world.log().SetSink([](Log::Level, std::string_view) {});
    std::string error;
    EXPECT_FALSE(LoadScene(
        world, "hud.json",
        std::string(R"({"objects": [{"name": "A", "components": [)") + row.component + "]}]}",
        error));
    EXPECT_THAT(error, HasSubstr(row.error));
  }
}

}  // namespace
}  // namespace engine
