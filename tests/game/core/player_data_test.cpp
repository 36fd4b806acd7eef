/*
 * Covers the player's level from loading to saving. The stored and announced level counts from
 * zero, while the label shows one more. Each test prepares the store first, then lets the scene
 * load wake PlayerData, and checks the label, the saved value and the events together.
 */
#include "game/core/player_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "game/core/saved_keys.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

using binwright::testing::QuietWorld;

struct PlayerDataTest : ::testing::Test {
  // Subscribes inside the Load callback, before PlayerData wakes, so `levels` also records the
  // announcement made on waking. A subscription after Load would miss it. Saved levels must be
  // stored before this call.
  PlayerData& Make() {
    PlayerData* made = nullptr;
    world.scene().Load([&](engine::Scene& scene) {
      engine::GameObject& object = scene.CreateObject("Level");
      label = &object.AddComponent<engine::TextLabel>();
      made = &object.AddComponent<PlayerData>();
      made->levelDisplayText = label;
      made->PlayerLevelEvent.Subscribe([this](int level) { levels.push_back(level); });
    });
    return *made;
  }

  engine::World world{QuietWorld()};
  engine::TextLabel* label = nullptr;
  std::vector<int> levels;
};

TEST_F(PlayerDataTest, AFreshGameShowsLevelOneAndAnnouncesZero) {
  PlayerData& data = Make();
  EXPECT_EQ(data.GetLevel(), 0);
  EXPECT_EQ(label->text, "Level 1");
  EXPECT_EQ(levels, (std::vector<int>{0}));
  // Showing the default level does not write it: the key stays absent until a level is gained.
  EXPECT_FALSE(Has(world.prefs(), SavedKeys::PlayerLevel));
}

TEST_F(PlayerDataTest, EachLevelIsSavedShownAndAnnouncedZeroBased) {
  PlayerData& data = Make();
  data.AddLevel();
  EXPECT_EQ(label->text, "Level 2");
  EXPECT_EQ(Load(world.prefs(), SavedKeys::PlayerLevel), 1);
  EXPECT_EQ(levels, (std::vector<int>{0, 1}));
}

TEST_F(PlayerDataTest, LoadsTheSavedLevelWhenEnabled) {
  Save(world.prefs(), SavedKeys::PlayerLevel, 4);
  PlayerData& data = Make();
  EXPECT_EQ(data.GetLevel(), 4);
  EXPECT_EQ(label->text, "Level 5");
  data.AddLevel();
  EXPECT_EQ(Load(world.prefs(), SavedKeys::PlayerLevel), 5);
}

TEST_F(PlayerDataTest, TheHighestLevelNeitherWrapsNorOverflowsItsLabel) {
  // This is the largest int. The label's level plus one no longer fits that type, so it must be
  // computed in a wider one, and AddLevel has to leave the level where it is.
  Save(world.prefs(), SavedKeys::PlayerLevel, 2147483647);
  PlayerData& data = Make();
  EXPECT_EQ(label->text, "Level 2147483648");
  data.AddLevel();
  EXPECT_EQ(data.GetLevel(), 2147483647);
  EXPECT_EQ(Load(world.prefs(), SavedKeys::PlayerLevel), 2147483647) << "never saved wrapped";
  EXPECT_EQ(label->text, "Level 2147483648");
}

TEST_F(PlayerDataTest, ANegativeSavedLevelIsDamageAndStartsFromZeroWithALine) {
  // Capture starts before Make, because the line is logged while the component loads.
  world.log().SetCapture(true);
  // Written as a subtraction because 2147483648 does not fit an int literal, and the minus sign
  // applies only after the literal is read.
  Save(world.prefs(), SavedKeys::PlayerLevel, -2147483647 - 1);
  PlayerData& data = Make();
  EXPECT_EQ(data.GetLevel(), 0);
  EXPECT_EQ(label->text, "Level 1");
  EXPECT_TRUE(world.log().Contains("saved _playerLevel -2147483648 is outside"));
  data.AddLevel();
  EXPECT_EQ(Load(world.prefs(), SavedKeys::PlayerLevel), 1);
}

TEST(PlayerDataSaved, ALevelAnOlderWriterSavedAsAFloatIsReadByItsValue) {
  engine::WorldOptions options = QuietWorld();
  // Seeds the backend directly, since Save with this int key would not leave a float in the store.
  options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(
      engine::PreferenceMap{{std::string(SavedKeys::PlayerLevel.name), 6.0f}});
  engine::World world(std::move(options));
  PlayerData* data = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    data = &scene.CreateObject("Level").AddComponent<PlayerData>();
  });
  EXPECT_EQ(data->GetLevel(), 6);
  data->AddLevel();
  // Looks at the raw entry, not through Load, to see that the new level is stored as the integer
  // 7.
  EXPECT_EQ(world.prefs().entries().at(std::string(SavedKeys::PlayerLevel.name)),
            engine::PreferenceValue(7));
}

}  // namespace
}  // namespace game
