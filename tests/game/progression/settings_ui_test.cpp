/*
 * Checks that the settings popup switches music and vibration at once, keeps its two labels in
 * step and writes nothing to the save. Each test calls Run first, which builds the world and
 * leaves the starting state of the music to the caller. The switches are then read back from the
 * audio source and the world's haptics, not from the popup.
 */
#include "game/progression/settings_ui.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

/// The settings popup over a music source and the world's haptics, in a run of its own; the
/// scene's music starts on unless `musicOn` is false.
struct SettingsTest : ::testing::Test {
  // Not done in the constructor, because the music's starting state has to be chosen before the
  // scene is built. The pointers are null until it has run.
  void Run(bool musicOn = true) {
    world = std::make_unique<engine::World>(binwright::testing::QuietWorld());
    world->scene().Load([this, musicOn](engine::Scene& scene) {
      music = &scene.CreateObject("Music").AddComponent<engine::AudioSource>();
      // Set while the scene is still being built, so the popup finds the final state when it takes
      // its labels from it.
      music->SetEnabled(musicOn);
      engine::GameObject& popup = scene.CreateObject("Settings");
      settings = &popup.AddComponent<SettingsUI>();
      settings->musicSource = music;
      // This label's object shares its name with the music source. That does no harm, as the popup
      // is wired by pointer.
      settings->musicStateText = &scene.CreateObject("Music").AddComponent<engine::TextLabel>();
      settings->vibrationStateText =
          &scene.CreateObject("Vibration").AddComponent<engine::TextLabel>();
    });
  }
  bool MusicOn() const { return music->enabled(); }
  bool VibrationOn() const { return world->haptics().enabled(); }

  std::unique_ptr<engine::World> world;
  engine::AudioSource* music = nullptr;
  SettingsUI* settings = nullptr;
};

TEST_F(SettingsTest, AFirstRunPlaysMusicAndVibrates) {
  Run();
  EXPECT_TRUE(MusicOn());
  EXPECT_TRUE(VibrationOn());
  EXPECT_EQ(settings->musicStateText->text, "MUSIC: ON");
  EXPECT_EQ(settings->vibrationStateText->text, "VIBRATION: ON");
}

TEST_F(SettingsTest, EachSwitchTakesEffectAtOnceForThisRunOnly) {
  Run();
  settings->ToggleMusic(false);
  EXPECT_FALSE(MusicOn());
  EXPECT_TRUE(VibrationOn()) << "one switch leaves the other";
  EXPECT_EQ(settings->musicStateText->text, "MUSIC: OFF");
  settings->ToggleVibrations(false);
  EXPECT_FALSE(VibrationOn());
  EXPECT_EQ(settings->vibrationStateText->text, "VIBRATION: OFF");
  // A frame passes first, so a save put off to the next update would be caught as well.
  world->Frame(0.02f);
  EXPECT_TRUE(world->prefs().entries().empty()) << "nothing is saved";

  settings->ToggleMusic(true);
  EXPECT_TRUE(MusicOn());
  EXPECT_EQ(settings->musicStateText->text, "MUSIC: ON");
}

TEST_F(SettingsTest, TheSwitchesShowTheMusicTheSceneStartsWith) {
  Run(/*musicOn=*/false);
  world->Frame(0.02f);
  // The label must follow the source even though no switch was touched, while vibration has its
  // own default of on.
  EXPECT_EQ(settings->musicStateText->text, "MUSIC: OFF");
  EXPECT_EQ(settings->vibrationStateText->text, "VIBRATION: ON");
}

}  // namespace
}  // namespace game
