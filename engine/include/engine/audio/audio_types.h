#pragma once

namespace engine {

class TypeRegistry;

/// Adds the "audio" section and `AudioSource` (fields "clip", "loop", "volume", "playOnAwake";
/// methods Play, Stop, isPlaying) to `registry`.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
