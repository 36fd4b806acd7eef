#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The game's short sounds: one source for the player's actions, one for payments.
class AudioManager : public engine::Component {
 public:
  /// Indexes into `_audioClips`.
  static constexpr int kCoinPickup = 0;
  static constexpr int kStackPickup = 1;
  static constexpr int kStackHandOver = 2;
  static constexpr int kUpgradeDone = 4;
  /// Clips a scene gives: up to the last id above (3 is never asked for, yet holds its place).
  static constexpr std::size_t kClipCount = 5;

  static void Register(engine::TypeRegistry& registry);

  /// Plays clip `clipID` from its start on the player source, cutting off what it played. An id
  /// with no clip is ignored.
  void AudioPlayerPlay(int clipID);
  /// Plays the coin source's own clip unless it is still playing, so quick payment steps do not
  /// stutter.
  void AudioCoinPlay();

  engine::Ref<engine::AudioSource> playerSfxAudioSource;
  engine::Ref<engine::AudioSource> coinSfxAudioSource;
  std::vector<engine::ClipRef> _audioClips;
};

}  // namespace game
