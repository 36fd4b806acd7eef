#include "game/progression/settings_ui.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

/// The settings popup over a music source and the world's haptics, started from a save holding
/// `musicOff` and `vibrationOff` (absent when 0).
struct SettingsTest : ::testing::Test {
  void Run(int musicOff, int vibrationOff) {
    world = std::make_unique<engine::World>(binwright::testing::QuietWorld());
    if (musicOff != 0) Save(world->prefs(), SavedKeys::MusicOff, musicOff);
    if (vibrationOff != 0) Save(world->prefs(), SavedKeys::VibrationOff, vibrationOff);
    world->scene().Load([this](engine::Scene& scene) {
      music = &scene.CreateObject("Music").AddComponent<engine::AudioSource>();
      engine::GameObject& popup = scene.CreateObject("Settings");
      settings = &popup.AddComponent<SettingsUI>();
      settings->musicSource = music;
      settings->musicStateText = &scene.CreateObject("Music").AddComponent<engine::TextLabel>();
      settings->vibrationStateText =
          &scene.CreateObject("Vibration").AddComponent<engine::TextLabel>();
    });
  }
  /// The next run, from what this one saved.
  void Restart() {
    Run(Load(world->prefs(), SavedKeys::MusicOff), Load(world->prefs(), SavedKeys::VibrationOff));
  }
  bool MusicOn() const { return music->enabled(); }
  bool VibrationOn() const { return world->haptics().enabled(); }

  std::unique_ptr<engine::World> world;
  engine::AudioSource* music = nullptr;
  SettingsUI* settings = nullptr;
};

TEST_F(SettingsTest, AFirstRunPlaysMusicAndVibrates) {
  Run(0, 0);
  EXPECT_TRUE(MusicOn());
  EXPECT_TRUE(VibrationOn());
  EXPECT_EQ(settings->musicStateText->text, "MUSIC: ON");
  EXPECT_EQ(settings->vibrationStateText->text, "VIBRATION: ON");
}

TEST_F(SettingsTest, EachSwitchTakesEffectAtOnceAndAgainAfterARestart) {
  Run(0, 0);
  settings->ToggleMusic(false);
  EXPECT_FALSE(MusicOn());
  EXPECT_TRUE(VibrationOn()) << "one switch leaves the other";
  EXPECT_EQ(settings->musicStateText->text, "MUSIC: OFF");
  settings->ToggleVibrations(false);
  EXPECT_FALSE(VibrationOn());
  EXPECT_EQ(settings->vibrationStateText->text, "VIBRATION: OFF");

  Restart();
  EXPECT_FALSE(MusicOn());
  EXPECT_FALSE(VibrationOn());
  EXPECT_EQ(settings->musicStateText->text, "MUSIC: OFF");

  settings->ToggleMusic(true);
  settings->ToggleVibrations(true);
  Restart();
  EXPECT_TRUE(MusicOn());
  EXPECT_TRUE(VibrationOn());
}

TEST_F(SettingsTest, ADamagedSavedSwitchReadsAsOn) {
  Run(7, -3);
  EXPECT_TRUE(MusicOn());
  EXPECT_TRUE(VibrationOn());
}

}  // namespace
}  // namespace game
