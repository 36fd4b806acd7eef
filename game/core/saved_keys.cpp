/*
 * Turns typed keys into preference store calls, with the key's value type choosing the int or
 * float call by overload, and lists the keys in one constant table. Nothing is cached here: a
 * load, find or save goes straight to the store. Wiping acts on the whole store and does not
 * consult the table.
 */
#include "game/core/saved_keys.h"

#include <array>
#include <type_traits>

#include "engine/prefs/preference_store.h"

namespace game {
namespace {

template <class V>
constexpr SavedKeys::Entry Fixed(SavedKey<V> key) {
  // The type flag comes from the key's own type, so the table cannot disagree with the
  // declaration.
  return {key.name, std::is_same_v<V, float>, false};
}
template <class V>
constexpr SavedKeys::Entry Family(SavedKeyPrefix<V> key) {
  return {key.prefix, std::is_same_v<V, float>, true};
}

// Kept by hand: a key added to SavedKeys needs a row here too, or All() will not report it. A
// prefix match alone does not identify a family, since "Machines" also begins "Machines_Level3".
constexpr std::array kEntries{
    Fixed(SavedKeys::PlayerMoney),
    Fixed(SavedKeys::PlayerForLevelMoney),
    Fixed(SavedKeys::PlayerLevel),
    Fixed(SavedKeys::MachineManagerLevel),
    Family(SavedKeys::Machines),
    Family(SavedKeys::MachinesLevel),
    Family(SavedKeys::MachinesPrice),
    Family(SavedKeys::MachinesUpgradePrice),
    Family(SavedKeys::MachinesSavedValues),
    Fixed(SavedKeys::RecycleMachineLevel),
    Fixed(SavedKeys::RecycleManagerLevel),
    Fixed(SavedKeys::RecycleManagerUpgradeLevel),
    Family(SavedKeys::RecycleMachines),
    Family(SavedKeys::RecycleMachinesPrice),
    Family(SavedKeys::UserUpgradeLevel),
    Family(SavedKeys::WorkerIsActive),
    Family(SavedKeys::VehiclePlace),
    Family(SavedKeys::VehiclePlacePrice),
    Family(SavedKeys::VehicleWarehouseAmountPrefix),
    Family(SavedKeys::WarehousePlaceValue),
    Fixed(SavedKeys::IndexValue),
    Fixed(SavedKeys::OrderCounter),
    Fixed(SavedKeys::IndexGame),
    Fixed(SavedKeys::RateUsShown),
    Fixed(SavedKeys::FirstStart),
    Fixed(SavedKeys::Tutorial),
    Fixed(SavedKeys::TutorialStepID),
    Fixed(SavedKeys::TutorialMoneyCollect),
};

}  // namespace

std::string SavedKeys::VehicleWarehouseAmount(int stackId, int slot) {
  // Stack 2, slot 5 gives "VehicleWarehouse_amount_2_5". The separator keeps stack 1, slot 23
  // apart from stack 12, slot 3.
  return VehicleWarehouseAmountPrefix.Of(stackId) + "_" + std::to_string(slot);
}

// The span views a constant with static lifetime, so callers may keep it.
std::span<const SavedKeys::Entry> SavedKeys::All() { return kEntries; }

std::string SavedLabel(std::string_view key) { return "saved " + std::string(key); }

void SavedKeys::Wipe(engine::PreferenceStore& store) { store.DeleteAll(); }

bool SavedKeys::WipeUnlessTutorialFinished(engine::PreferenceStore& store) {
  // Tests presence, not value: a Tutorial key saved as 0 would also prevent the wipe.
  if (Has(store, Tutorial)) return false;
  Wipe(store);
  return true;
}

std::int32_t Load(const engine::PreferenceStore& store, SavedKey<std::int32_t> key) {
  return store.GetInt(key.name);
}
float Load(const engine::PreferenceStore& store, SavedKey<float> key) {
  return store.GetFloat(key.name);
}
std::optional<std::int32_t> Find(const engine::PreferenceStore& store, SavedKey<std::int32_t> key) {
  return store.FindInt(key.name);
}
std::optional<float> Find(const engine::PreferenceStore& store, SavedKey<float> key) {
  return store.FindFloat(key.name);
}
bool Has(const engine::PreferenceStore& store, SavedKey<std::int32_t> key) {
  return store.HasKey(key.name);
}
bool Has(const engine::PreferenceStore& store, SavedKey<float> key) {
  return store.HasKey(key.name);
}
void Save(engine::PreferenceStore& store, SavedKey<std::int32_t> key, std::int32_t value) {
  store.SetInt(key.name, value);
}
void Save(engine::PreferenceStore& store, SavedKey<float> key, float value) {
  store.SetFloat(key.name, value);
}

}  // namespace game
