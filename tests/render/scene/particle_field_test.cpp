/*
 * Checks the particles that SimulateParticles works out from a system's fields and clock. A test
 * sets the fields, calls Play, steps the world with Run so that the clock advances, and reads the
 * particles with Shown, which gives the same answer when asked twice at one moment. Expected
 * values follow from age: size shrinks evenly to nothing over the lifetime, opacity drops towards
 * its end, and position is a straight flight less a droop. Steady counts are read halfway between
 * two emissions, so that rounding in the clock cannot add or drop a particle.
 */
#include "render/scene/particle_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace render {
namespace {

constexpr float kFrame = 0.1f;  // the longest frame the world runs

// Holds one world with one system, built anew for each test, so fields start at their defaults and
// no play carries over.
class ParticleFieldTest : public ::testing::Test {
 protected:
  std::vector<Particle> Shown(glm::vec3 origin = {}) const {
    std::vector<Particle> particles;
    // SimulateParticles appends to the vector it is given, so this one starts empty.
    SimulateParticles(system, origin, particles);
    return particles;
  }
  void Run(int frames, float seconds = kFrame) {
    for (int i = 0; i < frames; ++i) world.Frame(seconds);
  }
  /// Where a particle `age` seconds old that left `origin` flies straight to, before the droop.
  static glm::vec3 Undrooped(const Particle& particle, glm::vec3 origin, float age) {
    // The droop takes 0.5 * kParticleDroop * age² off the height; adding it back leaves direction
    // * speed * age.
    return particle.position - origin + glm::vec3(0.0f, 0.5f * kParticleDroop * age * age, 0.0f);
  }

  engine::World world{binwright::testing::QuietWorld()};
  // Refers to a component that lives in `world`, so `world` has to be declared first: members are
  // initialised in the order of their declaration.
  engine::ParticleSystem& system =
      world.scene().CreateObject("Sparks").AddComponent<engine::ParticleSystem>();
};

TEST_F(ParticleFieldTest, ShowsNothingUnlessPlaying) {
  system.burst = 5;
  system.rate = 0.0f;
  system.duration = 0.5f;
  EXPECT_TRUE(Shown().empty()) << "not played yet";
  system.Play();
  EXPECT_EQ(Shown().size(), 5u);
  system.Stop();
  EXPECT_TRUE(Shown().empty()) << "stopped";
  system.Play();
  // Six frames make 0.6 s, past the 0.5 s duration.
  Run(6);
  EXPECT_FALSE(system.isPlaying());
  EXPECT_TRUE(Shown().empty()) << "a one-shot past its duration";
}

TEST_F(ParticleFieldTest, ABurstLeavesTheOriginAtPlayAndFliesMostlyUpwardAtItsSpeed) {
  const glm::vec3 origin{3, 1, -2};
  system.burst = 200;
  system.rate = 0.0f;
  system.speed = 2.0f;
  system.size = 0.4f;
  system.color = {1.0f, 0.5f, 0.25f, 0.8f};
  system.Play();
  const std::vector<Particle> start = Shown(origin);
  ASSERT_EQ(start.size(), 200u);
  for (const Particle& particle : start) {
    EXPECT_EQ(particle.position, origin);
    EXPECT_FLOAT_EQ(particle.size, 0.4f);
    EXPECT_EQ(particle.color, system.color);
  }

  Run(3);
  const std::vector<Particle> later = Shown(origin);
  ASSERT_EQ(later.size(), 200u);
  glm::vec3 mean{0.0f};
  for (const Particle& particle : later) {
    const glm::vec3 flown = Undrooped(particle, origin, 0.3f);
    EXPECT_NEAR(glm::length(flown), 2.0f * 0.3f, 1e-4f);
    EXPECT_GE(flown.y, 0.0f) << "below the horizon";
    // At 0.3 s of a 1 s lifetime, 0.7 of the starting size is left.
    EXPECT_NEAR(particle.size, 0.4f * 0.7f, 1e-5f);
    // Each flight is 0.6 long, so dividing by 0.6 * 200 adds up to the mean unit direction.
    // Directions spread evenly over a half sphere would average a height of 0.5, which the 0.6
    // asked for below rules out.
    mean += flown / (0.6f * 200.0f);
  }
  EXPECT_GT(mean.y, 0.6f) << "directions crowd towards straight up, not evenly over the dome";
  EXPECT_LT(std::hypot(mean.x, mean.z), 0.1f) << "and spread evenly around it";
}

TEST_F(ParticleFieldTest, ParticlesFadeOverTheEndOfTheirLifetimeAndThenAreGone) {
  system.burst = 10;
  system.rate = 0.0f;
  system.lifetime = 0.5f;
  system.duration = 2.0f;
  system.Play();
  Run(1);
  // At 0.1 s four fifths of the life is left, and fading takes up the last 0.3 of it: the 0.2 left
  // at 0.4 s gives 0.2 / 0.3, the two thirds expected below.
  for (const Particle& particle : Shown()) EXPECT_FLOAT_EQ(particle.color.a, 1.0f);
  Run(3);
  const std::vector<Particle> fading = Shown();
  ASSERT_EQ(fading.size(), 10u);
  // 0.4 s of 0.5: a fifth of the life is left, two thirds of the fading share.
  for (const Particle& particle : fading) EXPECT_NEAR(particle.color.a, 2.0f / 3.0f, 1e-3f);
  // The burst reaches its lifetime while the 2 s duration still runs, and with a rate of 0 nothing
  // has replaced it.
  Run(1, 0.11f);
  EXPECT_TRUE(system.isPlaying());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ParticleFieldTest, SteadyEmissionShowsRateTimesLifetimeNewestFirst) {
  system.rate = 10.0f;
  system.lifetime = 1.0f;
  system.duration = 5.0f;
  system.Play();
  Run(20);
  Run(1, 0.05f);
  const std::vector<Particle> shown = Shown();
  // At 2.05 s the emissions from 1.1 s to 2.0 s are alive, ten in all; the one at 1.0 s is 1.05 s
  // old and gone.
  ASSERT_EQ(shown.size(), 10u);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i - 1].size, shown[i].size);
  EXPECT_NEAR(shown.front().size, system.size * 0.95f, 1e-5f) << "left at 2.0 s";
}

TEST_F(ParticleFieldTest, TheSameMomentGivesTheSameParticlesAndANewPlayNewDirections) {
  system.burst = 5;
  system.rate = 20.0f;
  system.Play();
  Run(3);
  Run(1, 0.025f);  // between two emissions
  const std::vector<Particle> first = Shown();
  const std::vector<Particle> again = Shown();
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, again[i].position);
    EXPECT_EQ(first[i].size, again[i].size);
    EXPECT_EQ(first[i].color, again[i].color);
  }

  system.Play();
  Run(3);
  Run(1, 0.025f);
  const std::vector<Particle> replay = Shown();
  ASSERT_EQ(replay.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Size depends on age alone, so it repeats from play to play, while the directions do not.
    EXPECT_NEAR(replay[i].size, first[i].size, 1e-5f) << "same ages";
    EXPECT_NE(replay[i].position, first[i].position);
  }
}

TEST_F(ParticleFieldTest, ALoopCarriesItsParticlesSmoothlyAcrossTheWrap) {
  system.loop = true;
  system.duration = 0.5f;
  system.burst = 3;
  system.rate = 10.0f;
  system.size = 1.0f;  // with a lifetime of 1 s the size left is the life left
  system.Play();
  Run(4);
  // The clock stands at 0.49 s here; the next 0.02 s carry it over the 0.5 s cycle to 0.01 s.
  Run(1, 0.09f);
  const std::vector<Particle> before = Shown();
  Run(1, 0.02f);
  ASSERT_LT(system.time(), 0.1f) << "wrapped";
  const std::vector<Particle> after = Shown();
  EXPECT_FALSE(before.empty());

  // A particle that lives on is 0.02 s older and moved by at most its speed and droop.
  const auto successors = [](const Particle& earlier, const std::vector<Particle>& later) {
    int found = 0;
    for (const Particle& particle : later) {
      // The three burst particles and the first steady one share an age and therefore a size, so
      // the distance is needed to tell them apart.
      found += std::abs(earlier.size - 0.02f - particle.size) < 1e-3f &&
               glm::length(particle.position - earlier.position) < 0.045f;
    }
    return found;
  };
  for (const Particle& particle : before) {
    if (particle.size > 0.021f) {
      EXPECT_EQ(successors(particle, after), 1);
    }
  }
  int born = 0;
  for (const Particle& particle : after) {
    // Less than 0.021 s old, so it left after `before` was taken and has no predecessor to look
    // for.
    if (particle.size > 0.979f) {
      ++born;
      continue;
    }
    int predecessors = 0;
    // The same match from the other side: with a list of one particle each call returns 0 or 1,
    // and the sum counts its predecessors.
    for (const Particle& earlier : before) predecessors += successors(earlier, {particle});
    EXPECT_EQ(predecessors, 1);
  }
  EXPECT_EQ(born, 4) << "the new cycle's burst and first steady particle";
}

TEST_F(ParticleFieldTest, AHugeRateOrBurstKeepsOnlyTheNewestUpToTheCap) {
  system.rate = 1e6f;
  system.lifetime = 1e9f;
  system.duration = 100.0f;
  system.Play();
  Run(10);
  std::vector<Particle> particles(1);  // what earlier systems added stays
  SimulateParticles(system, {}, particles);
  ASSERT_EQ(particles.size(), 1u + kMaxParticles);
  // Starts at 1, past the entry that was there before the call. About a million particles have
  // left within the second and none has expired; keeping the oldest instead would show ones far
  // from the origin.
  for (std::size_t i = 1; i < particles.size(); ++i) {
    EXPECT_LT(glm::length(particles[i].position), 1e-3f) << "the newest left within 0.3 ms";
  }

  system.rate = 0.0f;
  system.burst = std::numeric_limits<int>::max();
  // The new burst counts without another Play or frame, because a call works from the fields as
  // they stand.
  EXPECT_EQ(Shown().size(), std::size_t{kMaxParticles});
  system.burst = 1;
  system.loop = true;
  system.duration = 1e-6f;  // a million cycles a second, each with its particle still alive
  EXPECT_EQ(Shown().size(), std::size_t{kMaxParticles});
}

TEST_F(ParticleFieldTest, NotANumberNegativeAndInfiniteFieldsAreHarmless) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::function<void(engine::ParticleSystem&)> set;
    // Particles expected at 0.35 s: four from the burst plus four steady ones that left at 0, 0.1,
    // 0.2 and 0.3 s, less what the bad field suppresses. A NaN rate, for example, leaves the
    // burst's four.
    std::size_t count;
  } rows[] = {
      {"NaN lifetime", [&](auto& s) { s.lifetime = nan; }, 0},
      {"negative lifetime", [](auto& s) { s.lifetime = -1.0f; }, 0},
      {"NaN rate", [&](auto& s) { s.rate = nan; }, 4},
      {"negative rate and burst", [](auto& s) { s.rate = -5.0f, s.burst = -3; }, 0},
      {"NaN speed", [&](auto& s) { s.speed = nan; }, 8},
      {"infinite speed", [&](auto& s) { s.speed = infinity; }, 8},
      {"NaN size", [&](auto& s) { s.size = nan; }, 8},
      {"NaN colour",
       [&](auto& s) {
         s.color = {nan, -1.0f, 2.0f, nan};
       },
       8},
      {"NaN duration looping", [&](auto& s) { s.duration = nan, s.loop = true; }, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto& fresh = world.scene().CreateObject(row.what).AddComponent<engine::ParticleSystem>();
    fresh.burst = 4;
    fresh.rate = 10.0f;
    // Applied after the common burst and rate, so that a row can override them.
    row.set(fresh);
    fresh.Play();
    Run(3);
    Run(1, 0.05f);  // 0.35 s: four steady emissions and the burst
    std::vector<Particle> shown;
    SimulateParticles(fresh, {}, shown);
    EXPECT_EQ(shown.size(), row.count);
    for (const Particle& particle : shown) {
      EXPECT_TRUE(std::isfinite(glm::length(particle.position)));
      EXPECT_TRUE(particle.size >= 0.0f && particle.size <= 0.1f);
      for (float channel :
           {particle.color.r, particle.color.g, particle.color.b, particle.color.a}) {
        // Comparisons with NaN are false, so a NaN channel fails this check as well as one out of
        // range.
        EXPECT_TRUE(channel >= 0.0f && channel <= 1.0f);
      }
    }
  }
}

}  // namespace
}  // namespace render
