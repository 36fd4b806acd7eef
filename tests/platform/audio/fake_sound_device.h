#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_device.h"

namespace platform::testing {

/// A sound device that records what it is asked to do; voices play until stopped.
class FakeSoundDevice final : public SoundDevice {
 public:
  struct Load {
    std::string name;
    std::size_t samples;
  };
  struct Voice {
    VoiceId id;
    std::string clip;
    bool loop;
    float volume;
    float offset;
    bool playing = true;
  };

  /// Low, so tests synthesise little.
  int sampleRate() const override { return 8000; }
  BufferId LoadBuffer(std::string_view name, const Pcm& pcm) override {
    loads.push_back({std::string(name), pcm.samples.size()});
    return static_cast<BufferId>(loads.size());
  }
  VoiceId Play(BufferId buffer, bool loop, float volume, float offset) override {
    voices.push_back({voices.size() + 1, loads.at(buffer - 1).name, loop, volume, offset});
    return voices.back().id;
  }
  void Stop(VoiceId voice) override {
    if (Voice* found = Find(voice)) found->playing = false;
  }
  void SetVolume(VoiceId voice, float volume) override {
    if (Voice* found = Find(voice)) found->volume = volume;
  }
  void SetLooping(VoiceId voice, bool loop) override {
    if (Voice* found = Find(voice)) found->loop = loop;
  }
  bool IsPlaying(VoiceId voice) const override {
    return voice > 0 && voice <= voices.size() && voices[voice - 1].playing;
  }

  std::size_t playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.playing; }));
  }

  std::vector<Load> loads;
  /// Every voice started, in order; a voice's id is its place here plus one.
  std::vector<Voice> voices;

 private:
  Voice* Find(VoiceId voice) {
    return voice > 0 && voice <= voices.size() ? &voices[voice - 1] : nullptr;
  }
};

}  // namespace platform::testing
