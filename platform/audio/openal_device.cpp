/*
 * Plays 16-bit mono clips through OpenAL on a pool of at most `kVoices` sources. `LoadBuffer`
 * uploads samples and returns OpenAL's own buffer name; `Play` claims a slot from `FreeSlot`,
 * binds the buffer to its source and returns an id with the slot's index packed in, which `Find`
 * unpacks for later calls. An id that no longer matches its slot is ignored, so callers may keep
 * one after its sound ends.
 */
#include "platform/audio/openal_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace platform {
namespace {

std::string Hex(ALenum code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
  return text;
}

// Into [0, 1]: OpenAL refuses a negative or NaN gain. NaN reads as silence.
float Gain(float volume) { return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; }

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(engine::Log& log, std::string& reason) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    reason = "OpenAL found none";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The error is read before the device closes, since OpenAL keeps it per device.
    reason = "OpenAL refused a context, error " + Hex(alcGetError(device));
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(log, device, context));
}

OpenAlDevice::OpenAlDevice(engine::Log& log, ALCdevice* device, ALCcontext* context)
    : log_(log), device_(device), context_(context) {
  // Clears any earlier error, so the first check in the loop sees only its own `alGenSources`.
  alGetError();
  // A device may give fewer sources than asked: play with what it gives.
  for (int i = 0; i < kVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    slots_.push_back({.source = source});
  }
}

OpenAlDevice::~OpenAlDevice() {
  for (const Slot& slot : slots_) {
    alSourceStop(slot.source);
    alDeleteSources(1, &slot.source);
  }
  // Sources go first: OpenAL refuses to delete a buffer still attached to one.
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

BufferId OpenAlDevice::LoadBuffer(std::string_view name, const Pcm& pcm) {
  if (pcm.samples.empty()) return 0;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) {
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(pcm.samples[0])), pcm.sampleRate);
    error = alGetError();
    // Not yet in `buffers_`, so the destructor would not free it.
    if (error != AL_NO_ERROR) alDeleteBuffers(1, &buffer);
  }
  if (error != AL_NO_ERROR) {
    log_.Warning("sound: OpenAL refused clip \"" + std::string(name) + "\" (error " + Hex(error) +
                 "); it plays silently");
    return 0;
  }
  buffers_.push_back(buffer);
  return buffer;
}

VoiceId OpenAlDevice::Play(BufferId buffer, bool loop, float volume, float offset) {
  if (buffer == 0) return 0;
  Slot* slot = FreeSlot();
  if (!slot) return 0;
  ALint bytes = 0;
  alGetBufferi(buffer, AL_SIZE, &bytes);
  // Two bytes per sample: 88200 bytes are 44100 samples, or 1 second.
  const float seconds =
      static_cast<float>(bytes) / static_cast<float>(sizeof(std::int16_t)) / kSampleRate;
  // Past the end there is nothing left to hear, unless it loops.
  if (!(offset >= 0.0f) || std::isinf(offset)) offset = 0.0f;
  if (offset >= seconds) {
    if (!loop) return 0;
    // A loop wraps: 2.5 seconds into a 1-second clip starts at 0.5.
    offset = std::fmod(offset, seconds);
  }
  // The slot may come from a sound still running, and OpenAL refuses to change the buffer of a
  // playing source.
  alSourceStop(slot->source);
  alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(slot->source, AL_GAIN, Gain(volume));
  alSourcef(slot->source, AL_SEC_OFFSET, offset);
  alSourcePlay(slot->source);
  const auto index = static_cast<VoiceId>(slot - slots_.data());
  // With 16 voices, serial 2 in slot 3 gives 2 * 16 + 3 + 1 = 36, and `Find` gets back (36 - 1) %
  // 16 = 3. Overwriting the old id is what makes it stale.
  slot->voice = ++nextSerial_ * kVoices + index + 1;
  slot->loop = loop;
  return slot->voice;
}

void OpenAlDevice::Stop(VoiceId voice) {
  if (Slot* slot = Find(voice)) {
    alSourceStop(slot->source);
    slot->voice = 0;
  }
}

void OpenAlDevice::SetVolume(VoiceId voice, float volume) {
  if (Slot* slot = Find(voice)) alSourcef(slot->source, AL_GAIN, Gain(volume));
}

void OpenAlDevice::SetLooping(VoiceId voice, bool loop) {
  if (Slot* slot = Find(voice)) {
    alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    slot->loop = loop;
  }
}

bool OpenAlDevice::IsPlaying(VoiceId voice) const {
  const Slot* slot = Find(voice);
  return slot && Busy(*slot);
}

const OpenAlDevice::Slot* OpenAlDevice::Find(VoiceId voice) const {
  if (voice == 0) return nullptr;
  const std::size_t index = (voice - 1) % kVoices;
  // The index can lie past the end when the device gave fewer than `kVoices` sources.
  if (index >= slots_.size() || slots_[index].voice != voice) return nullptr;
  return &slots_[index];
}

OpenAlDevice::Slot* OpenAlDevice::Find(VoiceId voice) {
  return const_cast<Slot*>(std::as_const(*this).Find(voice));
}

bool OpenAlDevice::Busy(const Slot& slot) const {
  if (slot.voice == 0) return false;
  ALint state = AL_STOPPED;
  // A sound that ran out leaves its id in the slot, so the source's own state decides.
  alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// Null when every slot is playing a loop, or when there are no slots.
OpenAlDevice::Slot* OpenAlDevice::FreeSlot() {
  Slot* oldest = nullptr;
  for (Slot& slot : slots_) {
    if (!Busy(slot)) return &slot;
    // Lower ids started earlier.
    if (!slot.loop && (!oldest || slot.voice < oldest->voice)) oldest = &slot;
  }
  return oldest;
}

}  // namespace platform
