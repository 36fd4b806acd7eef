#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/playback_clock.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// Plays a clip on game time. It knows what it plays and for how long without a sound device:
/// a front end that makes real sound reads `clip()`, `isPlaying()`, `time()` and `playCount()`
/// after each frame and follows.
///
/// Only an enabled source on an active object plays; disabling it (or its object) stops it. A
/// clip that is not looping ends after its length and the source stops playing by itself.
class AudioSource : public Component {
 public:
  static void Register(TypeRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  /// Starts the clip from its beginning; a sound still playing is cut off. Does nothing when the
  /// source is disabled or inactive or has no clip (an unknown clip name is logged once).
  void Play();
  void Stop();
  /// Playing and not yet at the end of a clip that does not loop.
  bool isPlaying() const;
  /// Seconds into the clip (wrapped for a looping one); 0 when not playing.
  float time() const;
  /// Counts every `Play` that started the clip: a front end that saw a smaller count last time
  /// starts the sound again, even when the source never looked stopped in between.
  std::uint64_t playCount() const { return playback_.plays(); }

  const ClipRef& clip() const { return clip_; }
  /// Stops what is playing: the next `Play` plays the new clip.
  void SetClip(ClipRef clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  /// True when either the source or its clip says so.
  bool looping() const;
  /// In [0, 1]; a value outside (or NaN) reads as the nearest bound (NaN as 0).
  float volume() const;
  void SetVolume(float volume) { volume_ = volume; }
  /// Plays whenever it becomes enabled on an active object (scene start included).
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

 private:
  // Logged once per clip given; a copy made by `Instantiate` may log again.
  struct LoggedOnce {
    LoggedOnce() = default;
    LoggedOnce(const LoggedOnce&) {}
    LoggedOnce& operator=(const LoggedOnce&) = delete;
    bool unknownClip = false;
  };

  bool Resolve();
  double Length() const;

  ClipRef clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playOnAwake_ = false;
  PlaybackClock playback_;
  LoggedOnce logged_;
};

}  // namespace engine
