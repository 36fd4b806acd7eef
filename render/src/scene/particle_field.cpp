#include "render/scene/particle_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>

namespace render {
namespace {

/// Rates, lifetimes, speeds and sizes read as at most this, so products stay finite.
constexpr double kLargest = 1e6;
/// Emission numbers stay below 2^53, where doubles still count in whole steps.
constexpr double kLastNumber = 9007199254740992.0;
/// Keeps the burst's directions apart from the steady emission's.
constexpr std::uint32_t kBurstStream = 1;
constexpr std::uint32_t kRateStream = 2;

double Reading(float value) { return value > 0.0f ? std::min<double>(value, kLargest) : 0.0; }

float Channel(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

/// A small integer hash with good avalanche (every input bit flips about half the output bits).
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

std::uint32_t Mix(std::uint32_t seed, std::uint64_t value) {
  const auto low = static_cast<std::uint32_t>(value);
  const auto high = static_cast<std::uint32_t>(value >> 32);
  return Hash(seed ^ Hash(low ^ Hash(high + 0x9e3779b9u)));
}

/// The top 24 bits of `bits` as a number in [0, 1).
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777216.0f; }

/// A unit direction over the upper hemisphere, crowded towards straight up.
glm::vec3 Direction(std::uint32_t key) {
  const float angle = glm::two_pi<float>() * Unit(Hash(key));
  const float tilt = Unit(Hash(key ^ 0x68e31da4u));
  const float up = 1.0f - tilt * tilt;  // cosine of the angle from +y
  const float out = std::sqrt(std::max(0.0f, 1.0f - up * up));
  return {out * std::cos(angle), up, out * std::sin(angle)};
}

/// What one play of a system emits, with bad fields already made harmless.
struct Emitter {
  glm::vec3 origin;
  double duration;  // seconds of one cycle
  bool loop;
  std::int64_t burst;
  double rate;      // per second
  double lifetime;  // seconds
  double speed;     // units per second
  double size;      // units
  engine::Color color;
  std::uint32_t seed;  // one per play
};

Emitter Read(const engine::ParticleSystem& system, glm::vec3 origin) {
  return {origin,
          system.duration > 0.0f ? system.duration : 0.0,  // as the system reads it
          system.loop,
          std::max(system.burst, 0),
          Reading(system.rate),
          Reading(system.lifetime),
          Reading(system.speed),
          Reading(system.size),
          {Channel(system.color.r), Channel(system.color.g), Channel(system.color.b),
           Channel(system.color.a)},
          Mix(0x2545f491u, system.playCount())};
}

/// The particle numbered `number` in `stream`, `age` seconds (in [0, lifetime)) after it left.
Particle Show(const Emitter& emitter, std::uint32_t stream, std::uint64_t number, double age) {
  const glm::vec3 direction = Direction(Mix(Hash(emitter.seed ^ stream), number));
  const double life = age / emitter.lifetime;  // share of its lifetime gone
  const auto droop = static_cast<float>(0.5 * kParticleDroop * age * age);
  engine::Color color = emitter.color;
  color.a *= static_cast<float>(std::min(1.0, (1.0 - life) / kParticleFadeShare));
  return {emitter.origin + direction * static_cast<float>(emitter.speed * age) -
              glm::vec3(0.0f, droop, 0.0f),
          static_cast<float>(emitter.size * (1.0 - life)), color};
}

/// Appends, newest first and until `out` holds `limit`, what the cycle that began `since`
/// seconds ago emitted and still lives: rate emission j leaves j / rate seconds into the cycle
/// while the cycle lasts, after the burst at its start.
void ShowCycle(const Emitter& emitter, double since, std::size_t limit,
               std::vector<Particle>& out) {
  if (emitter.rate > 0.0) {
    const double perCycle = std::ceil(emitter.duration * emitter.rate);
    const double newest = std::min({std::floor(since * emitter.rate), perCycle - 1.0, kLastNumber});
    const double oldest = std::floor((since - emitter.lifetime) * emitter.rate) + 1.0;
    const auto first = static_cast<std::int64_t>(newest);
    // Candidates beyond what fits are never looked at: a huge rate costs no more than a small one.
    const auto last =
        std::max({static_cast<std::int64_t>(std::clamp(oldest, 0.0, kLastNumber)),
                  first - static_cast<std::int64_t>(limit - out.size()), std::int64_t{0}});
    for (std::int64_t j = first; j >= last && out.size() < limit; --j) {
      const double age = since - static_cast<double>(j) / emitter.rate;
      if (age >= 0.0 && age < emitter.lifetime) {
        out.push_back(Show(emitter, kRateStream, static_cast<std::uint64_t>(j), age));
      }
    }
  }
  if (since >= emitter.lifetime) return;
  for (std::int64_t k = 0; k < emitter.burst && out.size() < limit; ++k) {
    out.push_back(Show(emitter, kBurstStream, static_cast<std::uint64_t>(k), since));
  }
}

}  // namespace

void SimulateParticles(const engine::ParticleSystem& system, glm::vec3 origin,
                       std::vector<Particle>& out) {
  if (!system.isPlaying()) return;
  const Emitter emitter = Read(system, origin);
  if (emitter.lifetime <= 0.0 || (emitter.burst == 0 && emitter.rate <= 0.0)) return;
  const std::size_t limit = out.size() + kMaxParticles;
  const double now = system.time() > 0.0f ? system.time() : 0.0;
  // A looping system also shows the earlier cycles' particles that still live. Each cycle looked
  // at adds its own emission at its start unless that is dead, and then so is every older one.
  for (double since = now; out.size() < limit; since += emitter.duration) {
    ShowCycle(emitter, since, limit, out);
    // The next older cycle ended `since` seconds ago.
    if (!emitter.loop || emitter.duration <= 0.0 || since >= emitter.lifetime) break;
  }
}

}  // namespace render
