#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/window_show.h"

namespace engine {
class Animator;
class AudioSource;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The settings popup: music and vibration on or off for the current run. A switch takes effect
/// at once; nothing is saved, so each run starts as the scene and the haptics service give it.
class SettingsUI : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Shows the switches as the run starts with them.
  void Start() override;

  void ToggleMusic(bool on);
  void ToggleVibrations(bool on);
  void TogglePopUp(bool on);

  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::Animator> animator;
  /// Say "MUSIC: ON" / "MUSIC: OFF" and the same for vibration; optional.
  engine::Ref<engine::TextLabel> musicStateText;
  engine::Ref<engine::TextLabel> vibrationStateText;
};

}  // namespace game
