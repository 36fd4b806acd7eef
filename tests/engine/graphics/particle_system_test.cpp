/*
 * Loads a particle system from a scene and follows its play state and clock over frames of game
 * time. A one-shot stops once its duration has passed, while a looping one wraps its time and goes
 * on until it is stopped or disabled.
 */
#include "engine/graphics/particle_system.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

// Time clamps a frame to 0.1 s, so with a longer one the frame counts given to Run would no longer
// match the seconds expected.
constexpr float kFrame = 0.1f;

struct ParticleSystemTest : ::testing::Test {
  ParticleSystemTest() {
    world.log().SetSink([](Log::Level, std::string_view) {});
  }
  // `fields` is pasted straight after the type, so it must be empty or start with a comma. The
  // returned component belongs to the world's scene.
  ParticleSystem& Load(const std::string& fields) {
    std::string error;
    const std::string text =
        R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem")" + fields +
        "}]}]}";
    EXPECT_TRUE(LoadScene(world, "fx.json", text, error)) << error;
    return *world.scene().Find("Sparks")->GetComponent<ParticleSystem>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }

  World world;
};

TEST_F(ParticleSystemTest, AOneShotStopsByItselfAfterItsDurationOfGameTime) {
  ParticleSystem& sparks = Load(R"(, "duration": 0.5, "burst": 20)");
  EXPECT_FALSE(sparks.isPlaying()) << "without playOnAwake it waits for Play";
  sparks.Play();
  // Four frames reach 0.4 s and two more 0.6 s. The checks stay off the exact end at 0.5 s, where
  // float sums could fall on either side.
  Run(4);
  EXPECT_TRUE(sparks.isPlaying());
  EXPECT_NEAR(sparks.time(), 0.4f, 1e-4f);
  Run(2);
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_EQ(sparks.burst, 20);

  sparks.Play();
  EXPECT_TRUE(sparks.isPlaying()) << "it plays again after stopping by itself";
  // The count covers both calls of Play; stopping doesn't reset it.
  EXPECT_EQ(sparks.playCount(), 2u);
}

TEST_F(ParticleSystemTest, ALoopingOneFromTheSceneKeepsPlayingUntilStoppedOrDisabled) {
  ParticleSystem& smoke = Load(R"(, "duration": 0.5, "loop": true, "playOnAwake": true)");
  EXPECT_TRUE(smoke.isPlaying());
  Run(13);
  EXPECT_TRUE(smoke.isPlaying());
  EXPECT_NEAR(smoke.time(), 0.3f, 1e-3f) << "1.3 s wraps to 0.3 s of a 0.5 s loop";
  smoke.Stop();
  EXPECT_FALSE(smoke.isPlaying());

  smoke.Play();
  smoke.SetEnabled(false);
  EXPECT_FALSE(smoke.isPlaying());
  smoke.Play();
  EXPECT_FALSE(smoke.isPlaying()) << "a disabled system does not play";
  smoke.SetEnabled(true);
  EXPECT_TRUE(smoke.isPlaying()) << "playOnAwake plays it again when enabled";
}

}  // namespace
}  // namespace engine
