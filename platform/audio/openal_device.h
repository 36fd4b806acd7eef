#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_device.h"

namespace engine {
class Log;
}  // namespace engine

namespace platform {

/// The default OpenAL device: 44100 Hz mono buffers and a fixed pool of voices. With every voice
/// busy, a new sound takes the voice of the oldest one that does not loop.
class OpenAlDevice final : public SoundDevice {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kVoices = 16;

  /// Opens the default device and makes its context current; null with `reason` set when there
  /// is no device or it refuses a context. `log` (for buffers it refuses) must outlive it.
  static std::unique_ptr<OpenAlDevice> Open(engine::Log& log, std::string& reason);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  int sampleRate() const override { return kSampleRate; }
  BufferId LoadBuffer(std::string_view name, const Pcm& pcm) override;
  VoiceId Play(BufferId buffer, bool loop, float volume, float offset) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLooping(VoiceId voice, bool loop) override;
  bool IsPlaying(VoiceId voice) const override;

 private:
  struct Slot {
    ALuint source = 0;
    VoiceId voice = 0;
    bool loop = false;
  };

  OpenAlDevice(engine::Log& log, ALCdevice* device, ALCcontext* context);
  const Slot* Find(VoiceId voice) const;
  Slot* Find(VoiceId voice);
  bool Busy(const Slot& slot) const;
  Slot* FreeSlot();

  engine::Log& log_;
  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Slot> slots_;
  std::vector<ALuint> buffers_;
  // Voice ids are serial * kVoices + slot + 1: the slot is found at once, and a stale id never
  // matches the slot's current voice.
  VoiceId nextSerial_ = 0;
};

}  // namespace platform
