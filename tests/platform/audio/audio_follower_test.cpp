/*
 * Checks that the sounds on a device keep in step with the audio sources of a world. Stage joins a
 * fake device, a world with one speaker and the follower; a test changes the source, runs frames,
 * and reads the voices and clip loads the device recorded. Follow comes after each world frame, so
 * it sees the state the frame left behind. Voices stay in the device's list after they stop, which
 * is why a restart shows as a longer list and a stop as a voice no longer playing.
 */
#include "platform/audio/audio_follower.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "tests/platform/audio/fake_sound_device.h"
#include "tests/support/quiet_world.h"

namespace platform {
namespace {

using engine::AudioSource;
using engine::ClipRef;
using engine::GameObject;
using testing::FakeSoundDevice;

constexpr float kFrame = 0.02f;

// A world with the yard's kind of clips and one speaker, followed after every frame.
struct Stage {
  Stage() {
    world.audio().Add({"coin", 0.3f, false});
    world.audio().Add({"music", 16.0f, true});
    world.scene().Load([&](engine::Scene& scene) {
      parent = &scene.CreateObject("Yard");
      speaker = &scene.CreateObject("Speaker", &parent->transform());
      source = &speaker->AddComponent<AudioSource>();
    });
    source->SetClip(ClipRef(world.audio().Find("coin")));
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Frame(kFrame);
      follower.Follow(world);
    }
  }
  // The voice started most recently, playing or not. At least one must have been started, since
  // back() on an empty list is undefined.
  const FakeSoundDevice::Voice& last() const { return device.voices.back(); }

  // Members are destroyed in reverse order, so the follower goes first, while the device it stops
  // its sounds on still exists.
  FakeSoundDevice device;
  engine::World world{binwright::testing::QuietWorld()};
  AudioFollower follower{device};
  GameObject* parent = nullptr;
  GameObject* speaker = nullptr;
  AudioSource* source = nullptr;
};

TEST(AudioFollower, PlaysASoundOnceFromTheSourcesTimeAndStopsItWhenTheClipEnds) {
  Stage stage;
  stage.Run(1);
  EXPECT_TRUE(stage.device.voices.empty()) << "a silent source has no voice";
  stage.source->Play();
  stage.Run(1);
  ASSERT_EQ(stage.device.voices.size(), 1u);
  EXPECT_EQ(stage.last().clip, "coin");
  EXPECT_FALSE(stage.last().loop);
  EXPECT_FLOAT_EQ(stage.last().volume, 1.0f);
  // The frame ran before Follow, so the voice is expected to join the source at its current time,
  // not at zero.
  EXPECT_FLOAT_EQ(stage.last().offset, stage.source->time());
  stage.Run(10);  // 0.2 s of the 0.3 s clip
  EXPECT_EQ(stage.device.voices.size(), 1u) << "a sound still playing is not started again";
  EXPECT_TRUE(stage.last().playing);
  // With these, 17 frames or 0.34 s have passed since Play, beyond the clip's 0.3 s.
  stage.Run(6);
  ASSERT_FALSE(stage.source->isPlaying());
  EXPECT_FALSE(stage.last().playing);
}

TEST(AudioFollower, PlayingAgainRestartsTheSoundThoughTheSourceNeverLookedStopped) {
  Stage stage;
  stage.source->Play();
  stage.Run(5);
  stage.source->Play();
  stage.source->Play();  // twice in a frame: one restart
  stage.Run(1);
  ASSERT_EQ(stage.device.voices.size(), 2u);
  EXPECT_FALSE(stage.device.voices[0].playing) << "the old sound is cut off";
  EXPECT_TRUE(stage.last().playing);
  EXPECT_FLOAT_EQ(stage.last().offset, stage.source->time());
  // The first play had already run five frames, 0.1 s, so a smaller offset can come only from the
  // second.
  EXPECT_LT(stage.last().offset, 0.1f);
}

TEST(AudioFollower, StopsTheSoundWhenTheSourceStopsPlayingForAnyReason) {
  const struct {
    const char* name;
    std::function<void(Stage&)> act;
  } rows[] = {
      {"stopped", [](Stage& s) { s.source->Stop(); }},
      {"disabled", [](Stage& s) { s.source->SetEnabled(false); }},
      {"object inactive", [](Stage& s) { s.speaker->SetActive(false); }},
      {"parent inactive", [](Stage& s) { s.parent->SetActive(false); }},
      {"source destroyed", [](Stage& s) { s.world.scene().Destroy(*s.source); }},
      {"object destroyed", [](Stage& s) { s.world.scene().Destroy(*s.speaker); }},
      {"clip changed", [](Stage& s) { s.source->SetClip(ClipRef("music")); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Stage stage;
    // At 16 s this clip cannot end by itself within the three frames of a row, so a stop must come
    // from the row's action.
    stage.source->SetClip(ClipRef(stage.world.audio().Find("music")));
    stage.source->Play();
    stage.Run(1);
    row.act(stage);
    stage.Run(2);
    // Still one voice: the sound was stopped and not started again in either frame.
    ASSERT_EQ(stage.device.voices.size(), 1u);
    EXPECT_FALSE(stage.last().playing);
  }
}

TEST(AudioFollower, ASourceMadeAfterADestroyedOneGetsItsOwnSound) {
  // Components are pooled: the new source may well live where the destroyed one did, with the
  // same play count.
  Stage stage;
  stage.source->Play();
  stage.Run(1);
  stage.world.scene().Destroy(*stage.speaker);
  // The frame runs without Follow, so the follower never sees the moment between the two sources.
  // On its next call it must tell the new source from the old one by itself.
  stage.world.Frame(kFrame);
  AudioSource& again = stage.world.scene().CreateObject("Again").AddComponent<AudioSource>();
  again.SetClip(ClipRef(stage.world.audio().Find("coin")));
  again.Play();
  stage.follower.Follow(stage.world);
  ASSERT_EQ(stage.device.voices.size(), 2u);
  EXPECT_FALSE(stage.device.voices[0].playing);
  EXPECT_TRUE(stage.last().playing);
  // Twenty frames are 0.4 s, enough for the 0.3 s clip to end, and the ended sound must not be
  // started again.
  stage.Run(20);
  EXPECT_EQ(stage.device.voices.size(), 2u);
  EXPECT_EQ(stage.device.playingCount(), 0u);
}

TEST(AudioFollower, FollowsVolumeAndLoopingWithoutRestarting) {
  Stage stage;
  stage.source->Play();
  stage.Run(1);
  stage.source->SetVolume(0.25f);
  stage.source->SetLoop(true);
  stage.Run(1);
  EXPECT_FLOAT_EQ(stage.last().volume, 0.25f);
  EXPECT_TRUE(stage.last().loop);
  stage.source->SetLoop(false);
  stage.Run(1);
  EXPECT_FALSE(stage.last().loop);
  // Looping is back on before the clip's 0.3 s are over: three frames, 0.06 s, have run so far.
  stage.source->SetLoop(true);
  // A volume that is not a number must reach the device as silence.
  stage.source->SetVolume(std::numeric_limits<float>::quiet_NaN());
  stage.Run(30);  // past the clip's length: it loops now
  EXPECT_FLOAT_EQ(stage.last().volume, 0.0f);
  EXPECT_TRUE(stage.last().loop);
  EXPECT_TRUE(stage.last().playing);
  EXPECT_EQ(stage.device.voices.size(), 1u);
}

TEST(AudioFollower, ALoopingClipLoopsAndIsStartedAgainWhereItWasIfTheDeviceLosesIt) {
  Stage stage;
  stage.source->SetClip(ClipRef(stage.world.audio().Find("music")));
  stage.source->Play();
  stage.Run(1);
  ASSERT_EQ(stage.device.voices.size(), 1u);
  EXPECT_TRUE(stage.last().loop);
  // These 50 frames are a full second, which puts the source's time past 1 s when the sound is
  // restarted and sets the expected offset apart from a fresh start.
  stage.Run(50);
  // The source is not told, so it goes on playing; the follower has to notice that the voice has
  // ended.
  stage.device.Stop(stage.last().id);  // cut off by the device
  stage.Run(1);
  ASSERT_EQ(stage.device.voices.size(), 2u);
  EXPECT_TRUE(stage.last().playing);
  EXPECT_FLOAT_EQ(stage.last().offset, stage.source->time());
  EXPECT_GT(stage.last().offset, 1.0f) << "where it was, not from the start";
}

TEST(AudioFollower, SynthesisesEachClipOnceForEveryLengthItIsGiven) {
  Stage stage;
  for (int i = 0; i < 3; ++i) {
    stage.source->Play();
    stage.Run(2);
  }
  // A later scene file redefines the clip; the source given it plays the new one.
  stage.world.audio().Add({"coin", 0.5f, false});
  stage.source->SetClip(ClipRef(stage.world.audio().Find("coin")));
  stage.source->Play();
  stage.Run(1);
  // Three plays of the 0.3 s clip share one load, and the 0.5 s clip of the same name needs a
  // second: 0.5 s at 8000 Hz is 4000 samples.
  ASSERT_EQ(stage.device.loads.size(), 2u);
  EXPECT_EQ(stage.device.loads[0].samples, 2400u);  // 0.3 s at 8000 Hz
  EXPECT_EQ(stage.device.loads[1].name, "coin");
  EXPECT_EQ(stage.device.loads[1].samples, 4000u);
  EXPECT_EQ(stage.device.voices.size(), 4u);
}

TEST(AudioFollower, PreparingMakesEveryClipBeforeAnyPlaysAndPlayingMakesNoneAgain) {
  Stage stage;
  // No source has played and Follow has not run yet, so both loads come from this call, in the
  // order Stage added the clips.
  stage.follower.Prepare(stage.world.audio());
  ASSERT_EQ(stage.device.loads.size(), 2u);
  EXPECT_EQ(stage.device.loads[0].name, "coin");
  EXPECT_EQ(stage.device.loads[1].name, "music");
  stage.source->Play();
  stage.Run(2);
  EXPECT_EQ(stage.device.loads.size(), 2u);
  EXPECT_EQ(stage.device.voices.size(), 1u);
}

TEST(AudioFollower, AClipWithoutSoundPlaysNothingAndLoadsNothing) {
  Stage stage;
  stage.world.audio().Add({"hum", 0.0f, true});
  stage.world.audio().Add({"broken", std::numeric_limits<float>::quiet_NaN(), true});
  // Both lengths need a row: NaN compares false with zero and with any other number, so a test for
  // a length of zero or less would let it through.
  for (const char* clip : {"hum", "broken"}) {
    stage.source->SetClip(ClipRef(stage.world.audio().Find(clip)));
    stage.source->Play();
    stage.Run(3);
  }
  EXPECT_TRUE(stage.device.loads.empty());
  EXPECT_TRUE(stage.device.voices.empty());
}

TEST(AudioFollower, EachSourceHasItsOwnSoundAndStoppingOneLeavesTheOthers) {
  Stage stage;
  // Shares its object with the first source, so a follower that kept one voice per object would
  // fail here.
  AudioSource& second = stage.speaker->AddComponent<AudioSource>();
  AudioSource& third = stage.world.scene().CreateObject("Other").AddComponent<AudioSource>();
  for (AudioSource* source : {stage.source, &second, &third}) {
    source->SetClip(ClipRef(stage.world.audio().Find("music")));
    source->Play();
  }
  stage.Run(1);
  EXPECT_EQ(stage.device.playingCount(), 3u);
  second.SetEnabled(false);
  stage.Run(1);
  EXPECT_EQ(stage.device.playingCount(), 2u);
  EXPECT_FALSE(stage.device.voices[1].playing);
  EXPECT_EQ(stage.device.voices.size(), 3u);
}

TEST(AudioFollower, StopsEverySoundWhenItGoes) {
  // Declared outside the block so that it outlives the follower and can be inspected afterwards.
  // Stage's own device and follower stay idle, as Run is not called.
  FakeSoundDevice device;
  {
    Stage stage;
    stage.source->SetClip(ClipRef(stage.world.audio().Find("music")));
    stage.source->Play();
    // Created after the stage and so destroyed before it, with the source still playing: the
    // silence below comes from the follower's end, not from the source's.
    AudioFollower follower(device);
    follower.Follow(stage.world);
    ASSERT_EQ(device.playingCount(), 1u);
  }
  EXPECT_EQ(device.playingCount(), 0u);
}

}  // namespace
}  // namespace platform
