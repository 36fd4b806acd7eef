#pragma once

namespace engine {

class TypeRegistry;

/// Adds `Camera` (fields "fieldOfView", "fieldOfViewAxis", "nearClip", "farClip",
/// "backgroundColor", "focus", "focusHeight"), `Light` (fields "color", "ambientColor"),
/// `MeshFilter` (field "primitive"), `MeshRenderer` (fields "material", "shadow") and
/// `ParticleSystem` (fields "duration", "loop", "playOnAwake", "burst", "rate", "lifetime",
/// "speed", "size", "color"; methods Play, Stop, isPlaying) to `registry`.
void RegisterGraphicsTypes(TypeRegistry& registry);

}  // namespace engine
