/*
 * Plays one named clip against the world's clock. Play only records a start time in playback_;
 * isPlaying and time work out their answers from that, the current time, the clip's length and
 * whether it loops. The clip may be known by name alone, in which case Play has Resolve look it up
 * first.
 */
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
  playback_.Start(world().time().time());
}

void AudioSource::Stop() { playback_.Stop(); }

bool AudioSource::isPlaying() const {
  return clip_.clip && playback_.Playing(world().time().time(), Length(), looping());
}

float AudioSource::time() const {
  if (!clip_.clip) return 0.0f;
  return static_cast<float>(playback_.Position(world().time().time(), Length(), looping()));
}

// Stops the old playback, whose start time means nothing for the new clip, and lets an unknown
// name be warned about once more.
void AudioSource::SetClip(ClipRef clip) {
  clip_ = std::move(clip);
  playback_.Stop();
  logged_.unknownClip = false;
}

bool AudioSource::looping() const { return loop_ || (clip_.clip && clip_.clip->loop); }

float AudioSource::volume() const {
  // std::clamp would hand NaN straight back, as every comparison with it is false.
  if (std::isnan(volume_)) return 0.0f;
  return std::clamp(volume_, 0.0f, 1.0f);
}

// A clip once found is kept and not looked up again; a failed lookup is repeated on the next Play,
// but warned about once.
bool AudioSource::Resolve() {
  if (clip_.clip) return true;
  if (clip_.name.empty()) return false;
  clip_.clip = world().audio().Find(clip_.name);
  if (clip_.clip) return true;
  if (!logged_.unknownClip) {
    logged_.unknownClip = true;
    world().log().Warning("AudioSource \"" + gameObject().path() + "\": no audio clip is named \"" +
                          clip_.name + "\"; nothing plays");
  }
  return false;
}

double AudioSource::Length() const { return clip_.clip ? clip_.clip->length : 0.0; }

}  // namespace engine
