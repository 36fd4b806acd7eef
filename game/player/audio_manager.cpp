/*
 * Plays numbered clips on the player's source and a fixed sound on the coin source; a source that
 * is not set makes its method do nothing.
 */
#include "game/player/audio_manager.h"

#include <cstddef>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace game {

void AudioManager::Register(engine::TypeRegistry& registry) {
  registry.Add<AudioManager>("AudioManager")
      .Field("playerSfxAudioSource", &AudioManager::playerSfxAudioSource)
      .Field("coinSfxAudioSource", &AudioManager::coinSfxAudioSource)
      .Field("_audioClips", &AudioManager::_audioClips)
      .MinEntries(kClipCount)
      .Method("AudioPlayerPlay", &AudioManager::AudioPlayerPlay)
      .Method("AudioCoinPlay", &AudioManager::AudioCoinPlay);
}

void AudioManager::AudioPlayerPlay(int clipID) {
  engine::AudioSource* source = playerSfxAudioSource.get();
  if (!source) return;
  // The negative test must come first, as the cast would turn -1 into a huge index. With 5 clips,
  // ids 0 to 4 play and 5 is logged.
  if (clipID < 0 || static_cast<std::size_t>(clipID) >= _audioClips.size()) {
    world().log().Warning("no sound clip " + std::to_string(clipID));
    return;
  }
  source->SetClip(_audioClips[static_cast<std::size_t>(clipID)]);
  source->Play();
}

void AudioManager::AudioCoinPlay() {
  engine::AudioSource* source = coinSfxAudioSource.get();
  // A request made while the sound plays is dropped, not queued.
  if (source && !source->isPlaying()) source->Play();
}

}  // namespace game
