#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/playback_clock.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

/// An effect the front end draws while it plays. It keeps time on the game clock headless: a
/// system that does not loop stops by itself once `duration` seconds of game time have passed.
/// Only an enabled system on an active object plays; disabling it stops it.
class ParticleSystem : public Component {
 public:
  static void Register(TypeRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  /// Starts from the beginning, even when already playing.
  void Play();
  void Stop();
  bool isPlaying() const;
  /// Seconds since `Play` (wrapped by `duration` when looping); 0 when not playing.
  float time() const;
  /// Counts every `Play` that started the system, for a front end that looks once a frame.
  std::uint64_t playCount() const { return playback_.plays(); }

  // Read from the scene file; the front end uses all but the first three only for looks, and
  // reads negative values as 0.
  /// Seconds one play lasts; below 0 counts as 0.
  float duration = 1.0f;
  bool loop = false;
  /// Plays whenever it becomes enabled on an active object (scene start included).
  bool playOnAwake = false;
  /// Particles emitted at `Play`, then per second while playing.
  int burst = 0;
  float rate = 10.0f;
  /// Seconds a particle lives; units per second it leaves at; its size in units.
  float lifetime = 1.0f;
  float speed = 1.0f;
  float size = 0.1f;
  Color color;

 private:
  double Duration() const;

  PlaybackClock playback_;
};

}  // namespace engine
