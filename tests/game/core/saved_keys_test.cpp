/*
 * Guards the names and types under which progress is stored, and the rule that decides whether a
 * start keeps it. Keys are either fixed names or families, whose prefix is completed by a number.
 * The first two tests look only at the names, the others go through a world's PreferenceStore.
 */
#include "game/core/saved_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

using binwright::testing::QuietWorld;

TEST(SavedKeys, EveryKeyIsListedOnceAndFixedKeysNeverCollideWithAFamily) {
  std::set<std::string_view> names;
  for (const auto& entry : SavedKeys::All()) {
    EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
  }
  // A fixed key equal to a family member would be overwritten by that family's writes.
  for (const auto& fixed : SavedKeys::All()) {
    if (fixed.isPrefix) continue;
    for (const auto& family : SavedKeys::All()) {
      if (!family.isPrefix) continue;
      // What follows the family's prefix, or a non-digit when the prefix does not match. With the
      // family "Machines", a fixed key "Machines3" would leave "3" and collide, while one
      // continuing with "_Upgrade" would not.
      const std::string_view rest = fixed.name.starts_with(family.name)
                                        ? fixed.name.substr(family.name.size())
                                        : std::string_view("x");
      // The empty case is tested apart because find_first_not_of gives npos for an empty string
      // too, which would pass for all digits.
      const bool digits = !rest.empty() && rest.find_first_not_of("0123456789") == rest.npos;
      EXPECT_FALSE(digits) << fixed.name << " looks like a " << family.name << " key";
    }
  }
}

// Existing saves are found by these exact strings, so a changed spelling would lose the player's
// value. Some families end in an underscore and others do not.
TEST(SavedKeys, KeysAreSpelledAsTheSaveFormatHasThem) {
  const struct {
    std::string key;
    const char* expected;
  } rows[] = {
      {std::string(SavedKeys::PlayerMoney.name), "_playerMoney"},
      {SavedKeys::Machines.Of(3), "Machines3"},
      {SavedKeys::MachinesUpgradePrice.Of(12), "Machines_Upgrade_Price12"},
      {SavedKeys::RecycleMachines.Of(0), "Recycle_Machines0"},
      {SavedKeys::VehiclePlacePrice.Of(2), "vehicle_place_price_2"},
      {SavedKeys::VehicleWarehouseAmount(1, 8), "VehicleWarehouse_amount_1_8"},
      {SavedKeys::WarehousePlaceValue.Of(100), "WarehousePlaceValue_100"},
      {SavedKeys::UserUpgradeLevel.Of(1), "UserUpgradeLevel1"},
      {SavedKeys::WorkerIsActive.Of(-1), "Worker_IsActive-1"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.key, row.expected);
}

TEST(SavedKeys, TypedAccessReadsWhatWasWrittenAndDefaultsWhenAbsent) {
  engine::World world(QuietWorld());
  engine::PreferenceStore& store = world.prefs();
  EXPECT_EQ(Load(store, SavedKeys::PlayerLevel), 0);
  EXPECT_EQ(Load(store, SavedKeys::PlayerMoney), 0.0f);
  Save(store, SavedKeys::PlayerLevel, 3);
  Save(store, SavedKeys::PlayerMoney, 12.5f);
  EXPECT_EQ(Load(store, SavedKeys::PlayerLevel), 3);
  EXPECT_EQ(Load(store, SavedKeys::PlayerMoney), 12.5f);
}

TEST(SavedKeys, AnUnfinishedTutorialWipesEverythingAFinishedOneKeepsEverything) {
  engine::World world(QuietWorld());
  engine::PreferenceStore& store = world.prefs();
  Save(store, SavedKeys::PlayerMoney, 300.0f);
  store.SetInt(SavedKeys::Machines.Of(0), 1);
  store.SetInt("publisher.consent", 1);  // the SDK's own entries go too

  // No tutorial entry has been saved yet, which counts as unfinished: the call clears the store
  // and returns true.
  EXPECT_TRUE(SavedKeys::WipeUnlessTutorialFinished(store));
  EXPECT_TRUE(store.entries().empty());

  // A stored 1 marks the tutorial as finished, so the same call now returns false and touches
  // nothing.
  Save(store, SavedKeys::Tutorial, 1);
  Save(store, SavedKeys::PlayerMoney, 300.0f);
  EXPECT_FALSE(SavedKeys::WipeUnlessTutorialFinished(store));
  EXPECT_EQ(Load(store, SavedKeys::PlayerMoney), 300.0f);
  EXPECT_TRUE(Has(store, SavedKeys::Tutorial));
}

}  // namespace
}  // namespace game
