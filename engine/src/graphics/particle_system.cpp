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

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Play() {
  if (!enabled() || !gameObject().activeInHierarchy()) return;
  playback_.playing = true;
  playback_.start = world().time().time();
  ++playback_.plays;
}

void ParticleSystem::Stop() { playback_.playing = false; }

bool ParticleSystem::isPlaying() const {
  return playback_.playing && (loop || Elapsed() < Duration());
}

float ParticleSystem::time() const {
  if (!isPlaying()) return 0.0f;
  const double length = Duration();
  return static_cast<float>(length > 0.0 ? std::fmod(Elapsed(), length) : 0.0);
}

double ParticleSystem::Elapsed() const { return world().time().time() - playback_.start; }

double ParticleSystem::Duration() const {
  // Also turns NaN, which code could set, into 0.
  return duration > 0.0f ? duration : 0.0;
}

}  // namespace engine
