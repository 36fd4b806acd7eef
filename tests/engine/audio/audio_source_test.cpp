/*
 * Checks the playing, stopping and looping of an audio source against game time, without any sound
 * being output. The fixture sets up a world with three clips and one source holding "coin", and
 * Run advances it in frames of 0.1 s. A sound started by Play moves on as frames run and ends by
 * itself when it reaches its clip's length, unless the clip or the source loops. The play count
 * rises with each start that takes effect, which lets an observer notice a restart between two
 * looks.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_library.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

// The length is chosen so that the 0.25 s clip ends between two frames: it still plays after two
// (0.2 s) and has ended after three (0.3 s).
constexpr float kFrame = 0.1f;

struct AudioSourceTest : ::testing::Test {
  AudioSourceTest() {
    world.log().SetSink([](Log::Level, std::string_view) {});
    // Keeps the log lines in memory, where a test can count them, while the sink above discards
    // the output.
    world.log().SetCapture(true);
    // Each clip is given as name, length in seconds and whether it loops; "music" is the one that
    // does.
    world.audio().Add({"coin", 0.25f, false});
    world.audio().Add({"music", 1.0f, true});
    world.audio().Add({"whoosh", 0.5f, false});
    // The source belongs to the scene. The fixture keeps a plain pointer to it, valid as long as
    // the object lives.
    world.scene().Load(
        [&](Scene& scene) { source = &scene.CreateObject("Speaker").AddComponent<AudioSource>(); });
    source->SetClip(ClipRef(world.audio().Find("coin")));
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }

  World world;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForItsClipsLengthOfGameTimeAndThenStops) {
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  Run(2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  Run(1);
  EXPECT_FALSE(source->isPlaying()) << "0.3 s in, a 0.25 s clip has ended";
  // A stopped source reports time 0 rather than the point at which it ended.
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  EXPECT_EQ(source->playCount(), 1u);
}

// Without a restart the sound would be 0.4 s old at the later check and past its 0.25 s. Being
// over again, it is just 0.2 s old.
TEST_F(AudioSourceTest, PlayAgainCutsTheSoundOffAndStartsItOver) {
  source->Play();
  Run(2);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  EXPECT_EQ(source->playCount(), 2u) << "a front end sees the restart";
  Run(2);
  EXPECT_TRUE(source->isPlaying()) << "0.4 s after the first start, 0.2 s after the second";
  Run(1);
  EXPECT_FALSE(source->isPlaying());
}

// Looping may come from either side, so each row switches on just one of the two.
TEST_F(AudioSourceTest, ALoopingSoundKeepsPlayingAndWrapsItsTime) {
  const struct {
    const char* name;
    const char* clip;
    bool sourceLoops;
  } rows[] = {{"the source loops", "coin", true}, {"the clip loops", "music", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    source->SetClip(ClipRef(world.audio().Find(row.clip)));
    source->SetLoop(row.sourceLoops);
    source->Play();
    Run(27);  // 2.7 s
    EXPECT_TRUE(source->isPlaying());
    const float length = world.audio().Find(row.clip)->length;
    EXPECT_LT(source->time(), length);
    // After 2.7 s the 0.25 s clip is 0.2 s into its eleventh loop and the 1 s clip 0.7 s into its
    // third. The tolerance allows for rounding in 27 added frame times.
    EXPECT_NEAR(source->time(), std::fmod(2.7f, length), 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
  }
}

// A refused Play is forgotten rather than postponed, and it leaves the count as it was.
TEST_F(AudioSourceTest, OnlyAnEnabledSourceOnAnActiveObjectPlays) {
  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 0u);

  source->SetEnabled(true);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying()) << "disabling stops the sound";
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying()) << "and enabling does not bring it back";

  // The source was enabled again just before, so the inactive object is the one thing that can
  // stop this Play.
  source->gameObject().SetActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneAndPlayPlaysTheNewOne) {
  source->Play();
  source->SetClip(ClipRef(world.audio().Find("whoosh")));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_EQ(source->clip().name, "whoosh");
  Run(4);
  EXPECT_TRUE(source->isPlaying()) << "0.4 s into the 0.5 s clip";
  // The fifth frame brings the sound to its length of 0.5 s, so reaching the length already counts
  // as the end.
  Run(1);
  EXPECT_FALSE(source->isPlaying());
}

// A reference made from a bare name has no clip yet and is looked up in the library. The failed
// starts do not count, so the total stays at the one from "music".
TEST_F(AudioSourceTest, AClipNamedFromCodeIsLookedUpAndAnUnknownNameLogsOnce) {
  source->SetClip(ClipRef("music"));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->looping());

  source->SetClip(ClipRef("boing"));
  source->Play();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 1u);
  int logged = 0;
  for (const Log::Line& line : world.log().lines()) {
    // The comparison gives true or false, which adds 1 or 0. Two attempts with the unknown name
    // must add up to one line.
    logged += line.text.find("no audio clip is named \"boing\"") != std::string::npos;
  }
  EXPECT_EQ(logged, 1);
}

// NaN needs its own row because comparisons with it are false, so a plain clamp would let it
// through. It has to read as 0.
TEST_F(AudioSourceTest, VolumeReadsWithinZeroAndOne) {
  const struct {
    float set;
    float read;
  } rows[] = {
      {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& row : rows) {
    source->SetVolume(row.set);
    EXPECT_FLOAT_EQ(source->volume(), row.read) << row.set;
  }
}

// The original has been started twice by now. If the copy took over that count it would show at
// least 2, so 1 means that it began from zero and its play on awake was the first start.
TEST_F(AudioSourceTest, ACopyStartsSilentAndPlayOnAwakePlaysWhenEnabled) {
  source->SetPlayOnAwake(true);
  source->Play();
  source->Play();
  GameObject& copy = world.scene().Instantiate(source->gameObject());
  auto* copied = copy.GetComponent<AudioSource>();
  EXPECT_EQ(copied->playCount(), 1u) << "its own play on awake, not the original's count";
  EXPECT_TRUE(copied->isPlaying());
  EXPECT_EQ(copied->clip().name, "coin");
}

}  // namespace
}  // namespace engine
