#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

/// A fixed key of the save, holding a value of type `V` (std::int32_t or float).
template <class V>
struct SavedKey {
  std::string_view name;
};

/// A family of keys: a fixed prefix followed by the decimal digits of a scene-configured id.
template <class V>
struct SavedKeyPrefix {
  std::string_view prefix;
  /// The key of `id`, e.g. "Machines" + 3 = "Machines3".
  std::string Of(int id) const { return std::string(prefix) + std::to_string(id); }
};

/// Every key the game saves, with its type: the one place a key is spelled, so the save's
/// format cannot drift. Absent keys read as 0 / 0.0; "flag" keys are written as 1.
class SavedKeys {
 public:
  SavedKeys() = delete;

  using Int = std::int32_t;

  static constexpr SavedKey<float> PlayerMoney{"_playerMoney"};
  static constexpr SavedKey<float> PlayerForLevelMoney{"_playerForLevelMoney"};
  static constexpr SavedKey<Int> PlayerLevel{"_playerLevel"};

  static constexpr SavedKey<Int> MachineManagerLevel{"Machine_Manager_Level"};
  static constexpr SavedKeyPrefix<Int> Machines{"Machines"};  // flag, by MachineData.ID
  static constexpr SavedKeyPrefix<Int> MachinesLevel{"Machines_Level"};
  static constexpr SavedKeyPrefix<Int> MachinesPrice{"Machines_Price"};
  static constexpr SavedKeyPrefix<Int> MachinesUpgradePrice{"Machines_Upgrade_Price"};
  static constexpr SavedKeyPrefix<Int> MachinesSavedValues{"MachinesSavedValues"};

  static constexpr SavedKey<Int> RecycleMachineLevel{"Recycle_Machine_level"};
  static constexpr SavedKey<Int> RecycleManagerLevel{"RecycleManager_Level"};
  static constexpr SavedKey<Int> RecycleManagerUpgradeLevel{"RecycleManager_UpgradeLevel"};
  static constexpr SavedKeyPrefix<Int> RecycleMachines{"Recycle_Machines"};  // flag
  static constexpr SavedKeyPrefix<Int> RecycleMachinesPrice{"Recycle_Machines_Price"};

  static constexpr SavedKeyPrefix<Int> UserUpgradeLevel{"UserUpgradeLevel"};  // id 0 or 1
  static constexpr SavedKeyPrefix<Int> WorkerIsActive{"Worker_IsActive"};     // flag
  static constexpr SavedKeyPrefix<Int> VehiclePlace{"vehicle_place_"};        // flag
  static constexpr SavedKeyPrefix<Int> VehiclePlacePrice{"vehicle_place_price_"};
  /// "VehicleWarehouse_amount_" + stack id + "_" + slot: use `VehicleWarehouseAmount`.
  static constexpr SavedKeyPrefix<Int> VehicleWarehouseAmountPrefix{"VehicleWarehouse_amount_"};
  static constexpr SavedKeyPrefix<Int> WarehousePlaceValue{"WarehousePlaceValue_"};

  static constexpr SavedKey<Int> IndexValue{"_indexValue"};
  static constexpr SavedKey<Int> OrderCounter{"_orderCounter"};
  static constexpr SavedKey<Int> IndexGame{"_indexGame"};
  static constexpr SavedKey<Int> RateUsShown{"_rateUsShown"};  // flag
  static constexpr SavedKey<Int> FirstStart{"FirstStart"};     // flag
  static constexpr SavedKey<Int> Tutorial{"Tutorial"};         // flag: tutorial finished
  static constexpr SavedKey<Int> TutorialStepID{"Tutorial_stepID"};
  static constexpr SavedKey<Int> TutorialMoneyCollect{"TutorialMoneyCollect"};  // flag

  /// The loading stack's count of one product slot (`ProductSlotOf`, resource_list.h).
  static std::string VehicleWarehouseAmount(int stackId, int slot);

  /// One entry of the key list, for tools and checks.
  struct Entry {
    std::string_view name;  // the key, or the prefix of a family
    bool isFloat;
    bool isPrefix;
  };
  static std::span<const Entry> All();

  /// Deletes every key, the publisher SDK's own entries too.
  static void Wipe(engine::PreferenceStore& store);
  /// The first-run rule: while the tutorial has never been finished, the whole store is wiped so
  /// an interrupted first game starts over. Returns true when it wiped.
  static bool WipeUnlessTutorialFinished(engine::PreferenceStore& store);
};

/// How a log line names the value saved under `key`: "saved _playerLevel".
std::string SavedLabel(std::string_view key);

/// Typed access, so a key is never read or written as the wrong type. A value stored as the other
/// type reads by its value when it converts exactly (see `PreferenceStore::FindInt`).
std::int32_t Load(const engine::PreferenceStore& store, SavedKey<std::int32_t> key);
float Load(const engine::PreferenceStore& store, SavedKey<float> key);
/// The key's value; none when it is absent or holds a value of the other type that does not
/// convert, so the caller's default applies.
std::optional<std::int32_t> Find(const engine::PreferenceStore& store, SavedKey<std::int32_t> key);
std::optional<float> Find(const engine::PreferenceStore& store, SavedKey<float> key);
bool Has(const engine::PreferenceStore& store, SavedKey<std::int32_t> key);
bool Has(const engine::PreferenceStore& store, SavedKey<float> key);
void Save(engine::PreferenceStore& store, SavedKey<std::int32_t> key, std::int32_t value);
void Save(engine::PreferenceStore& store, SavedKey<float> key, float value);

}  // namespace game
