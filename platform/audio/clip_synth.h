#pragma once

#include "platform/audio/pcm.h"

namespace engine {
struct AudioClip;
}  // namespace engine

namespace platform {

/// Longest clip synthesised, in seconds: a longer one is cut there, so a wrong length in a file
/// cannot ask for gigabytes of samples.
inline constexpr double kMaxClipSeconds = 300.0;

/// The sound of `clip`, made from sines and envelopes: `clip.length` seconds (at most
/// `kMaxClipSeconds`) of mono samples at `sampleRate` (positive), silent at both ends and below
/// full scale. The game's clips are known by their exact names ("coin", "pickup", "handover",
/// "upgrade", "coinStep", "music", the last a seamless loop); any other name gets a short neutral
/// blip. A length of 0, negative or NaN gives no samples.
Pcm SynthesizeClip(const engine::AudioClip& clip, int sampleRate);

}  // namespace platform
