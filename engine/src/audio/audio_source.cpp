#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

void AudioSource::Register(TypeRegistry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip_)
      .Field("loop", &AudioSource::loop_)
      .Field("volume", &AudioSource::volume_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("isPlaying", &AudioSource::isPlaying);
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!enabled() || !gameObject().activeInHierarchy()) return;
  if (!Resolve()) return;
  playback_.playing = true;
  playback_.start = world().time().time();
  ++playback_.plays;
}

void AudioSource::Stop() { playback_.playing = false; }

bool AudioSource::isPlaying() const {
  if (!playback_.playing || !clip_.clip) return false;
  return looping() || Elapsed() < clip_.clip->length;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0.0f;
  const double elapsed = Elapsed();
  const double length = clip_.clip->length;
  return static_cast<float>(length > 0.0 ? std::fmod(elapsed, length) : 0.0);
}

void AudioSource::SetClip(ClipRef clip) {
  clip_ = std::move(clip);
  playback_.playing = false;
  playback_.unknownLogged = false;
}

bool AudioSource::looping() const { return loop_ || (clip_.clip && clip_.clip->loop); }

float AudioSource::volume() const {
  if (std::isnan(volume_)) return 0.0f;
  return std::clamp(volume_, 0.0f, 1.0f);
}

bool AudioSource::Resolve() {
  if (clip_.clip) return true;
  if (clip_.name.empty()) return false;
  clip_.clip = world().audio().Find(clip_.name);
  if (clip_.clip) return true;
  if (!playback_.unknownLogged) {
    playback_.unknownLogged = true;
    world().log().Warning("AudioSource \"" + gameObject().path() + "\": no audio clip is named \"" +
                          clip_.name + "\"; nothing plays");
  }
  return false;
}

double AudioSource::Elapsed() const { return world().time().time() - playback_.start; }

}  // namespace engine
