#pragma once

namespace engine {

class TypeRegistry;

/// Adds `MeshFilter` (field "primitive"), `MeshRenderer` (field "material") and `ParticleSystem`
/// (fields "duration", "loop", "playOnAwake", "burst", "rate", "lifetime", "speed", "size",
/// "color"; methods Play, Stop, isPlaying) to `registry`.
void RegisterGraphicsTypes(TypeRegistry& registry);

}  // namespace engine
