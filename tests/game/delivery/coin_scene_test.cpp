/*
 * Loads a first-coin scene from JSON text and plays it as two consecutive games, so that what the
 * first game saves decides what the second one shows. The first pass starts on an empty save,
 * walks the player onto the bundle, and checks the payment, the label and the bundle's removal.
 * Its stored preferences then seed a fresh world, in which the bundle must already be gone. The
 * passes share nothing but the `save` map and the global type registry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_backend.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/core/wallet.h"
#include "game/delivery/coin_reward.h"
#include "game/game_types.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// The shape the yard gives a coin bundle: a template the vehicles instantiate, and the first
// bundle of a new game as a wrapper holding FirstCoin around an instance of it (an instance takes
// its components from its template only).
constexpr const char* kScene = R"({
  "physics": {"layers": ["Default", "Player", "Trigger"]},
  "templates": [{
    "name": "CoinBundle", "tag": "Coins", "layer": "Trigger",
    "components": [
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.8},
      {"type": "CoinReward"},
      {"type": "Animator"},
      {"type": "PickCoinScriptedAnimation",
       "coins": [{"ref": "./Coins/A"}, {"ref": "./Coins/B"}],
       "animatorComponent": {"ref": ".", "component": "Animator"},
       "moneyText": {"ref": "./Money", "component": "TextLabel"},
       "pickEffect": {"ref": "./Effect", "component": "ParticleSystem"}}],
    "children": [
      {"name": "Coins", "children": [{"name": "A", "position": [0.2, 0.1, 0]},
                                     {"name": "B", "position": [-0.2, 0.1, 0]}]},
      {"name": "Money", "components": [
        {"type": "TextLabel", "enabled": false, "space": "world", "faceCamera": false}]},
      {"name": "Effect", "active": false,
       "components": [{"type": "ParticleSystem", "playOnAwake": true}]}]
  }],
  "objects": [
    {"name": "Core", "components": [
      {"type": "Wallet"},
      {"type": "ADSManager", "timerWrapper": [null, null, null],
       "timerDisplayText": [null, null, null], "buttonAds": [null, null, null]},
      {"type": "RateUsManager"}]},
    {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, 5],
     "components": [{"type": "CapsuleCollider"}, {"type": "PlayerInteractive"}]},
    {"name": "FirstCoin", "components": [{"type": "FirstCoin"}],
     "children": [{"instance": "CoinBundle", "name": "Bundle", "set": {"CoinReward.RewardValue": 15}}]}
  ]
})";

TEST(CoinScene, TheFirstBundleFromSceneDataPaysOnceAndIsGoneInTheNextGame) {
  // Registration comes before loading because the scene text names its components by type, such as
  // "CoinReward".
  RegisterGameTypes(engine::TypeRegistry::Global());
  engine::MemoryPreferenceBackend* kept = nullptr;
  engine::PreferenceMap save;
  // The order matters: the second game tests nothing unless the first has already filled `save`.
  for (const bool secondGame : {false, true}) {
    engine::WorldOptions options = binwright::testing::QuietWorld();
    auto backend = std::make_unique<engine::MemoryPreferenceBackend>(save);
    // Taken before the move empties `backend`; it is read at the end of the pass, while this
    // pass's world is still in scope.
    kept = backend.get();
    options.preferences = std::move(backend);
    engine::World world(std::move(options));
    std::string error;
    ASSERT_TRUE(engine::LoadScene(world, "coins.json", kScene, error)) << error;
    world.Frame(0.02f);
    engine::GameObject* bundle = world.scene().Find("FirstCoin/Bundle");
    EXPECT_EQ(bundle != nullptr, !secondGame) << secondGame;
    // The second game has no bundle, and the steps below would dereference a null pointer.
    if (secondGame) break;
    const float before = world.scene().Find("Core")->GetComponent<Wallet>()->GetMoney();
    // The player starts 5 units away from the bundle's 0.8 trigger; at the origin the two overlap,
    // and the next frame picks the bundle up.
    world.scene().Find("Player")->transform().SetPosition({0, 0, 0});
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(world.scene().Find("Core")->GetComponent<Wallet>()->GetMoney(), before + 15);
    EXPECT_EQ(
        bundle->transform().Find("Money")->gameObject().GetComponent<engine::TextLabel>()->text,
        "+15");
    // 130 frames of 0.02 s give the flight 2.6 s to end and remove the bundle.
    for (int frame = 0; frame < 130; ++frame) world.Frame(0.02f);
    EXPECT_EQ(world.scene().Find("FirstCoin/Bundle"), nullptr) << "flown and removed";
    // Copied out now, because this pass's world ends with the loop body.
    save = kept->stored();
  }
}

}  // namespace
}  // namespace game
