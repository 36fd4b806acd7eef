/*
 * Applies the music and vibration switches to the audio source and the haptics service and writes
 * each state to its label. Start reads the real states to fill the labels; after that each toggle
 * sets the state and rewrites its own label.
 */
#include "game/progression/settings_ui.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"

namespace game {
namespace {

void ShowSettingSwitch(engine::TextLabel* label, const char* name, bool on) {
  // The labels are optional, so a missing one is skipped. With the name MUSIC and on false the
  // text is "MUSIC: OFF".
  if (label) label->SetText(std::string(name) + (on ? ": ON" : ": OFF"));
}

}  // namespace

void SettingsUI::Register(engine::TypeRegistry& registry) {
  registry.Add<SettingsUI>("SettingsUI")
      .Field("musicSource", &SettingsUI::musicSource)
      .Field("animator", &SettingsUI::animator)
      .Field("musicStateText", &SettingsUI::musicStateText)
      .Field("vibrationStateText", &SettingsUI::vibrationStateText)
      .Method("ToggleMusic", &SettingsUI::ToggleMusic)
      .Method("ToggleVibrations", &SettingsUI::ToggleVibrations)
      .Method("TogglePopUp", &SettingsUI::TogglePopUp);
}

void SettingsUI::Start() {
  const engine::AudioSource* music = musicSource.get();
  // A scene without a music source shows OFF.
  ShowSettingSwitch(musicStateText.get(), "MUSIC", music && music->enabled());
  ShowSettingSwitch(vibrationStateText.get(), "VIBRATION", world().haptics().enabled());
}

void SettingsUI::ToggleMusic(bool on) {
  // Switches the audio source component itself, the same state that Start reads back.
  if (engine::AudioSource* music = musicSource.get()) music->SetEnabled(on);
  ShowSettingSwitch(musicStateText.get(), "MUSIC", on);
}

void SettingsUI::ToggleVibrations(bool on) {
  world().haptics().SetEnabled(on);
  ShowSettingSwitch(vibrationStateText.get(), "VIBRATION", on);
}

void SettingsUI::TogglePopUp(bool on) { ShowWindowAnimator(animator.get(), on); }

}  // namespace game
