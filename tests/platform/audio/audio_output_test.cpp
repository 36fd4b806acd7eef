/*
 * Plays one looping and one short source through an AudioOutput for thirty frames of 0.02 s,
 * stepping the world before each Follow. The log may hold the one line a silent output writes when
 * it is built, and nothing more; comparing it with silent() lets the same checks hold with a
 * device or without.
 */
#include "platform/audio/audio_output.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace platform {
namespace {

// Runs on machines with and without a sound device: either way nothing fails.
TEST(AudioOutput, PlaysThroughTheDefaultDeviceOrSaysOnceItIsSilent) {
  engine::World world(binwright::testing::QuietWorld());
  world.log().SetCapture(true);
  world.audio().Add({"coin", 0.3f, false});
  world.audio().Add({"music", 16.0f, true});
  engine::AudioSource* coin = nullptr;
  engine::AudioSource* music = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    coin = &scene.CreateObject("Coin").AddComponent<engine::AudioSource>();
    music = &scene.CreateObject("Music").AddComponent<engine::AudioSource>();
  });
  coin->SetClip(engine::ClipRef(world.audio().Find("coin")));
  music->SetClip(engine::ClipRef(world.audio().Find("music")));

  AudioOutput output(world.log());
  EXPECT_EQ(world.log().Contains("sound: no audio device"), output.silent());
  EXPECT_EQ(world.log().lines().size(), output.silent() ? 1u : 0u);

  music->Play();
  for (int frame = 0; frame < 30; ++frame) {
    if (frame < 20 && frame % 3 == 0) coin->Play();
    // Play was last called in frame 18, so about 0.04 s of the 0.3 s clip has gone and Follow
    // meets a source that vanished in mid-sound.
    if (frame == 20) world.scene().Destroy(coin->gameObject());  // while it plays
    world.Frame(0.02f);
    output.Follow(world);
  }
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(world.log().lines().size(), output.silent() ? 1u : 0u) << "nothing else to say";
}

}  // namespace
}  // namespace platform
