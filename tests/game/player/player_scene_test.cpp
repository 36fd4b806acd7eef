/*
 * Loads a small yard from JSON text, runs it for one simulated second and checks that the player
 * pieces work together. The joystick push moves the player, and the camera and the arrow are then
 * read for their reaction. The last part calls an audio method by name through the type registry
 * and checks which clip the player's source ends up with.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "game/game_types.h"
#include "game/player/audio_manager.h"
#include "game/player/camera_script.h"
#include "game/player/character_animator.h"
#include "game/player/character_mechanics.h"
#include "game/player/compass_controller.h"
#include "game/player/compass_manager.h"
#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

TEST(PlayerScene, AYardWithThePlayerPiecesLoadsAndWalks) {
  // Has to come before the load, which turns type names such as CompassController into components.
  RegisterGameTypes(engine::TypeRegistry::Global());
  PlayerWorld w;
  std::string error;
  // Points refers to Garbage and Recycle before either is listed, so references must be resolved
  // once the objects exist. Audio/Player shares its name with the top-level Player and is told
  // apart by its path.
  ASSERT_TRUE(engine::LoadScene(w.world, "yard.json", R"({
    "audio": {"clips": {"coin": {"length": 0.25}, "pickup": {"length": 0.3},
                        "handover": {"length": 0.3}, "unused": {"length": 0.3},
                        "upgrade": {"length": 1}}},
    "objects": [
      {"name": "Points", "components": [{"type": "CompassManager",
        "GarbagePoint": {"ref": "Garbage"}, "MainRecyclePoint": {"ref": "Recycle"},
        "RecycleMachinePoint": [{"ref": "Recycle"}], "MachineReceivingPoint": [{"ref": "Recycle"}],
        "MachineFinishedPoint": [{"ref": "Recycle"}], "VehiclePoint": [{"ref": "Recycle"}]}]},
      {"name": "Garbage", "position": [0, 0, 10]},
      {"name": "Recycle", "position": [10, 0, 0]},
      {"name": "Player", "tag": "Player", "components": [
        {"type": "CharacterController", "center": [0, 1, 0]},
        {"type": "CharacterMechanics"},
        {"type": "CharacterAnimator", "normalSpeed": 4}],
       "children": [{"name": "Arrow", "position": [0, 2, 0], "components": [
        {"type": "CompassController", "parentTransform": {"ref": "Player"}}]}]},
      {"name": "Camera", "position": [0, 10, -8], "components": [
        {"type": "CameraScript", "damping": 1.5, "offset": [0, 10, -8], "player": {"ref": "Player"}}]},
      {"name": "Audio", "children": [
        {"name": "Player", "components": [{"type": "AudioSource"}]},
        {"name": "Coin", "components": [{"type": "AudioSource", "clip": "coin"}]}],
       "components": [{"type": "AudioManager",
        "playerSfxAudioSource": {"ref": "Audio/Player", "component": "AudioSource"},
        "coinSfxAudioSource": {"ref": "Audio/Coin", "component": "AudioSource"},
        "_audioClips": ["coin", "pickup", "handover", "unused", "upgrade"]}]}
    ]
  })",
                                error))
      << error;
  engine::Scene& scene = w.world.scene();
  w.world.input().SetJoystick({0.0f, 1.0f});
  w.StepFor(1.0f);
  // One second of full push at normalSpeed 4 is 4 units along z.
  EXPECT_NEAR(scene.Find("Player")->transform().position().z, 4.0f, 0.1f);
  // The camera starts at its offset from a player at the origin, so z stays -8 unless it follows.
  // Its damped position is not pinned to a number.
  EXPECT_GT(scene.Find("Camera")->transform().position().z, -8.0f) << "the camera follows";
  EXPECT_EQ(scene.Find("Player/Arrow")->GetComponent<CompassController>()->_targetTransform.get(),
            scene.Find("Garbage"));

  const engine::ComponentTypeInfo* audio = engine::TypeRegistry::Global().Find("AudioManager");
  ASSERT_NE(audio, nullptr);
  const engine::MethodInfo* play = audio->FindMethod("AudioPlayerPlay");
  ASSERT_NE(play, nullptr);
  std::string callError;
  // Arguments travel as JSON. 4 is the zero-based index into _audioClips: coin 0, pickup 1,
  // handover 2, unused 3, upgrade 4. The source has no clip in the scene, so the name below can
  // come only from this call.
  play->invoke(*scene.Find("Audio")->GetComponent<AudioManager>(), {nlohmann::json(4)}, callError);
  EXPECT_EQ(scene.Find("Audio/Player")->GetComponent<engine::AudioSource>()->clip().name,
            "upgrade");
}

}  // namespace
}  // namespace game
