#include "platform/audio/clip_bank.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "platform/audio/clip_synth.h"

namespace platform {

BufferId ClipBank::BufferFor(const engine::AudioClip& clip) {
  auto named = buffers_.try_emplace(clip.name).first;
  for (const auto& [length, buffer] : named->second) {
    // NaN matches NaN: a broken clip is tried once, not on every play.
    if (length == clip.length || (std::isnan(length) && std::isnan(clip.length))) return buffer;
  }
  const Pcm pcm = SynthesizeClip(clip, device_.sampleRate());
  const BufferId buffer = pcm.samples.empty() ? 0 : device_.LoadBuffer(clip.name, pcm);
  named->second.emplace_back(clip.length, buffer);
  return buffer;
}

}  // namespace platform
