#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/graphics/particle_system.h"

namespace render {

/// One particle as the front end draws it: a camera-facing square of `size` units.
struct Particle {
  glm::vec3 position;  // world units
  float size;
  engine::Color color;  // channels in [0, 1], alpha already faded
};

/// Most particles one system shows; beyond it the oldest are left out.
inline constexpr int kMaxParticles = 256;
/// Downward acceleration, units per second squared, that droops each particle's path.
inline constexpr float kParticleDroop = 1.0f;
/// Share of its lifetime over which a particle fades to transparent before it ends.
inline constexpr float kParticleFadeShare = 0.3f;

/// Appends the particles `system` shows at its current time, leaving from `origin` (world
/// units), at most kMaxParticles per system, newest first. The same system, time and play count
/// always give the same particles, so consecutive frames agree without stored state.
///
/// `burst` particles leave at the start of a play, then `rate` per second while it plays; a
/// looping system repeats that schedule every `duration` and keeps showing what earlier cycles
/// emitted while it lives, so it looks already running from its first frame. Each particle
/// flies at `speed` in its own direction over the upper hemisphere (mostly upward), drooping
/// under kParticleDroop, shrinks from `size` to nothing over `lifetime` and fades out over the
/// last kParticleFadeShare of it. Negative and NaN fields read as 0; a rate, lifetime, speed or
/// size above a million reads as a million.
void SimulateParticles(const engine::ParticleSystem& system, glm::vec3 origin,
                       std::vector<Particle>& out);

}  // namespace render
