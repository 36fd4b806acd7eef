/*
 * Plays sounds through an AudioManager over a small scene and reads the result back from the
 * sources. The fixture wires one source for the player's clips and one for the coin, and each test
 * requests sounds, lets game time pass with StepFor, then compares clip, play count and position.
 * A player clip starts over on each valid request, while the coin sound has to end before it plays
 * again.
 */
#include "game/player/audio_manager.h"

#include <gtest/gtest.h>

#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

struct AudioManagerTest : ::testing::Test, PlayerWorld {
  AudioManagerTest() {
    world.audio().Add({"coin", 0.25f, false});
    world.audio().Add({"pickup", 0.5f, false});
    world.audio().Add({"handover", 0.5f, false});
    world.scene().Load([&](engine::Scene& scene) {
      engine::GameObject& object = scene.CreateObject("Audio");
      player = &object.AddComponent<engine::AudioSource>();
      coin = &scene.CreateObject("Coin").AddComponent<engine::AudioSource>();
      coin->SetClip(engine::ClipRef("coin"));
      audio = &object.AddComponent<AudioManager>();
      audio->playerSfxAudioSource = player;
      audio->coinSfxAudioSource = coin;
      audio->_audioClips = {engine::ClipRef("coin"), engine::ClipRef("pickup"),
                            engine::ClipRef("handover")};
    });
  }

  engine::AudioSource* player = nullptr;
  engine::AudioSource* coin = nullptr;
  AudioManager* audio = nullptr;
};

// The hand-over clip lasts 0.5 s and is 0.2 s in at the third request, so a count of 3 and a time
// of 0 show that a running clip is restarted.
TEST_F(AudioManagerTest, APlayerClipRequestedAgainStartsOverWithThatClip) {
  audio->AudioPlayerPlay(AudioManager::kStackPickup);
  StepFor(0.1f);
  audio->AudioPlayerPlay(AudioManager::kStackHandOver);
  StepFor(0.2f);
  audio->AudioPlayerPlay(AudioManager::kStackHandOver);
  EXPECT_EQ(player->clip().name, "handover");
  EXPECT_EQ(player->playCount(), 3u);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->time(), 0.0f);
}

TEST_F(AudioManagerTest, AnIdWithoutAClipChangesNothing) {
  audio->AudioPlayerPlay(AudioManager::kStackPickup);
  // Three clips give the ids 0 to 2, so 3 is the first id past the end.
  for (const int bad : {-1, 3, 4, 1000}) audio->AudioPlayerPlay(bad);
  EXPECT_EQ(player->clip().name, "pickup");
  EXPECT_EQ(player->playCount(), 1u);
}

TEST_F(AudioManagerTest, TheCoinSoundIsNotRestartedWhilePlaying) {
  audio->AudioCoinPlay();
  StepFor(0.1f);
  audio->AudioCoinPlay();
  EXPECT_EQ(coin->playCount(), 1u);
  EXPECT_GT(coin->time(), 0.0f);
  StepFor(0.2f);  // past its 0.25 s
  audio->AudioCoinPlay();
  EXPECT_EQ(coin->playCount(), 2u);
}

TEST_F(AudioManagerTest, MissingSourcesAreIgnored) {
  // The fixture keeps its own pointers to both sources, so their play counts can still be read
  // after this.
  audio->playerSfxAudioSource = nullptr;
  audio->coinSfxAudioSource = nullptr;
  audio->AudioPlayerPlay(AudioManager::kCoinPickup);
  audio->AudioCoinPlay();
  EXPECT_EQ(player->playCount(), 0u);
  EXPECT_EQ(coin->playCount(), 0u);
}

}  // namespace
}  // namespace game
