/*
 * Plays synthesised clips on a real OpenAL device and checks how its fixed number of voices is
 * shared out. The fixture opens the device first, because the clips are made at the device's own
 * sample rate, then loads one buffer for one-shots and one for loops, each 2 s long. Zero stands
 * for failure in both buffer and voice ids.
 */
#include "platform/audio/openal_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "platform/audio/clip_synth.h"

namespace platform {
namespace {

// Needs a sound device (OpenAL Soft's null one will do: ALSOFT_DRIVERS=null); skipped without.
struct OpenAlDeviceTest : ::testing::Test {
  void SetUp() override {
    log.SetSink([](engine::Log::Level, std::string_view) {});
    log.SetCapture(true);
    std::string reason;
    device = OpenAlDevice::Open(log, reason);
    if (!device) GTEST_SKIP() << "no sound device: " << reason;
    coin = device->LoadBuffer("coin", SynthesizeClip({"coin", 2.0f, false}, device->sampleRate()));
    music =
        device->LoadBuffer("music", SynthesizeClip({"music", 2.0f, true}, device->sampleRate()));
    ASSERT_NE(coin, 0u);
    ASSERT_NE(music, 0u);
  }
  // OpenAL holds an error until it is read, so one check here can catch a bad call from anywhere
  // in the test. A skipped test has no device to ask.
  void TearDown() override {
    if (device) {
      EXPECT_EQ(alGetError(), AL_NO_ERROR) << "every call was one OpenAL accepts";
    }
  }

  // Declared before the device, which is handed this log, so that it is destroyed after it.
  engine::Log log;
  std::unique_ptr<OpenAlDevice> device;
  BufferId coin = 0;
  BufferId music = 0;
};

TEST_F(OpenAlDeviceTest, ANewSoundTakesTheOldestVoiceThatDoesNotLoopWhenAllAreBusy) {
  const VoiceId loop = device->Play(music, true, 1.0f, 0.0f);
  std::vector<VoiceId> voices;
  // Starts at 1 because the loop above already holds a voice; together they fill all kVoices.
  for (int i = 1; i < OpenAlDevice::kVoices; ++i)
    voices.push_back(device->Play(coin, false, 1.0f, 0.0f));
  for (VoiceId voice : voices) ASSERT_TRUE(device->IsPlaying(voice));

  const VoiceId extra = device->Play(coin, false, 0.5f, 0.5f);
  EXPECT_TRUE(device->IsPlaying(extra));
  EXPECT_FALSE(device->IsPlaying(voices.front())) << "the oldest one-shot gave way";
  EXPECT_TRUE(device->IsPlaying(loop)) << "music is never cut off";

  // A stale id reads as stopped and does not touch the voice that took its place.
  device->Stop(voices.front());
  EXPECT_TRUE(device->IsPlaying(extra));
  device->Stop(extra);
  EXPECT_FALSE(device->IsPlaying(extra));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(OpenAlDeviceTest, WithEveryVoiceLoopingThereIsNoneForAnother) {
  for (int i = 0; i < OpenAlDevice::kVoices; ++i)
    ASSERT_NE(device->Play(music, true, 1.0f, 0.0f), 0u);
  EXPECT_EQ(device->Play(coin, false, 1.0f, 0.0f), 0u);
}

TEST_F(OpenAlDeviceTest, AnOffsetPastTheEndPlaysNothingUnlessItLoops) {
  // The clip lasts 2 s, so 2.5 s is past its end. The looping clip accepts 5 s, and a negative
  // offset still plays.
  EXPECT_EQ(device->Play(coin, false, 1.0f, 2.5f), 0u);
  EXPECT_TRUE(device->IsPlaying(device->Play(music, true, 1.0f, 5.0f)));
  EXPECT_TRUE(device->IsPlaying(device->Play(coin, false, 1.0f, -1.0f)));
  EXPECT_EQ(device->Play(0, false, 1.0f, 0.0f), 0u);
  EXPECT_EQ(device->LoadBuffer("empty", Pcm{}), 0u);
}

}  // namespace
}  // namespace platform
