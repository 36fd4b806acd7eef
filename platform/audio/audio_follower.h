#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/ref.h"
#include "platform/audio/clip_bank.h"
#include "platform/audio/sound_device.h"

namespace engine {
class AudioLibrary;
class AudioSource;
class World;
}  // namespace engine

namespace platform {

/// Makes a sound device play what the world's audio sources say they play. Only sources that
/// play have a voice: one that stops, is disabled, sits on an inactive object or is destroyed
/// loses it.
class AudioFollower {
 public:
  /// `device` must outlive the follower.
  explicit AudioFollower(SoundDevice& device) : device_(device), clips_(device) {}
  ~AudioFollower();
  AudioFollower(const AudioFollower&) = delete;
  AudioFollower& operator=(const AudioFollower&) = delete;

  /// Synthesises every clip `library` defines now, so that no sound waits for its samples the
  /// first time it plays; later clips are made when they first play.
  void Prepare(const engine::AudioLibrary& library);

  /// Called after each frame: starts a voice for each source that began playing (or played
  /// again: its play count grew), from the source's time; follows volume and looping; stops the
  /// voices of sources that no longer play.
  void Follow(engine::World& world);

 private:
  struct Track {
    engine::Ref<engine::AudioSource> source;
    std::uint64_t plays = 0;
    VoiceId voice = 0;
    float volume = 0.0f;
    bool loop = false;
    std::uint64_t pass = 0;  // the last `Follow` that saw the source play
  };

  void FollowSource(engine::AudioSource& source);
  void Start(const engine::AudioSource& source, Track& track);

  SoundDevice& device_;
  ClipBank clips_;
  // By address, for a cheap lookup each frame; each track's handle tells when the address no
  // longer belongs to its source.
  std::unordered_map<const engine::AudioSource*, Track> tracks_;
  std::uint64_t pass_ = 0;
};

}  // namespace platform
