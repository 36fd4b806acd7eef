/*
 * Controls when a particle effect plays and tells how far along it is. Nothing is advanced per
 * frame: Play notes the world time, and isPlaying and time() work out their answers from it
 * whenever asked. Changing duration or loop therefore affects an effect that is already running.
 */
#include "engine/graphics/particle_system.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

void ParticleSystem::Register(TypeRegistry& registry) {
  registry.Add<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("burst", &ParticleSystem::burst)
      .Field("rate", &ParticleSystem::rate)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("size", &ParticleSystem::size)
      .Field("color", &ParticleSystem::color)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("isPlaying", &ParticleSystem::isPlaying);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// Stopping here means an effect that is enabled again runs only if playOnAwake is set or Play is
// called.
void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Play() {
  // A call on a disabled component or inactive object is dropped, not remembered for later.
  if (!enabled() || !gameObject().activeInHierarchy()) return;
  playback_.Start(world().time().time());
}

void ParticleSystem::Stop() { playback_.Stop(); }

bool ParticleSystem::isPlaying() const {
  return playback_.Playing(world().time().time(), Duration(), loop);
}

float ParticleSystem::time() const {
  return static_cast<float>(playback_.Position(world().time().time(), Duration(), loop));
}

// A negative duration also counts as 0.
double ParticleSystem::Duration() const {
  // Also turns NaN, which code could set, into 0.
  return duration > 0.0f ? duration : 0.0;
}

}  // namespace engine
