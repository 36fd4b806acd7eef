#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio/pcm.h"

namespace platform {

/// A loaded sound on a device; 0 is none.
using BufferId = std::uint32_t;
/// One playing of a buffer; 0 is none. Never reused, so a voice the device has since ended or
/// handed to another sound reads as not playing and ignores commands.
using VoiceId = std::uint64_t;

/// What the game's sound needs from a sound device: buffers of samples and voices playing them.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  /// Samples per second the device wants buffers made at.
  virtual int sampleRate() const = 0;
  /// Loads `pcm` (made at `sampleRate()`), known as clip `name` in diagnostics; 0 if the device
  /// could not (or `pcm` is empty).
  virtual BufferId LoadBuffer(std::string_view name, const Pcm& pcm) = 0;
  /// Starts `buffer` `offset` seconds in, at `volume` in [0, 1]; 0 when no voice is free or the
  /// buffer is none. A device with all voices busy may cut off its oldest voice that does not loop.
  virtual VoiceId Play(BufferId buffer, bool loop, float volume, float offset) = 0;
  virtual void Stop(VoiceId voice) = 0;
  /// `volume` in [0, 1].
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLooping(VoiceId voice, bool loop) = 0;
  /// False once the voice ended, was stopped or cut off.
  virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace platform
