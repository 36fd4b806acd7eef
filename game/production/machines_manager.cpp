/*
 * Keeps the crafting machines' build state, levels and outstanding payments in step between the
 * save, the pads and the scene. OnEnable loads each machine through Init and prices its pads from
 * what was read. While a pad is being paid, BuyingProcess or UpgradeProcess stores the remainder,
 * and Buy or Upgrade completes the purchase. Callers name a machine by its ID, which its saved
 * keys also use, whereas the upgrade price table is read by position in machinesItem.
 */
#include "game/production/machines_manager.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/player_data.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/analytic.h"
#include "game/player/audio_manager.h"
#include "game/production/missing_references.h"
#include "game/progression/build_pads.h"
#include "game/progression/tutorial_manager.h"
#include "game/recycling/garbage_manager.h"

namespace game {
namespace {

// The tutorial steps that a purchase here completes.
constexpr int kSecondMachineStep = 12;
constexpr int kUpgradeStep = 8;
// Building this machine completes the tutorial's second-machine step.
constexpr int kTutorialMachine = 1;

// Machine 3 becomes "Machines_id3", the name both analytics events carry.
std::string ContentId(int id) { return "Machines_id" + std::to_string(id); }

}  // namespace

void MachinesManager::Register(engine::TypeRegistry& registry) {
  registry.Add<MachinesManager>("MachinesManager")
      .Field("machinesItem", &MachinesManager::machinesItem)
      .Method("Buy", &MachinesManager::Buy)
      .Method("Upgrade", &MachinesManager::Upgrade)
      .Method("BuyingProcess", &MachinesManager::BuyingProcess)
      .Method("UpgradeProcess", &MachinesManager::UpgradeProcess)
      .Method("GetLevel", &MachinesManager::GetLevel);
}

void MachinesManager::OnEnable() {
  // Read from its own key because it follows the order of building, which the machines' built
  // flags cannot tell.
  _level = LoadLevel(std::string(SavedKeys::MachineManagerLevel.name));
  Init();
  _tutorialManager = world().scene().FindObjectOfType<TutorialManager>();
}

void MachinesManager::Init() {
  for (std::size_t index = 0; index < machinesItem.size(); ++index) LoadMachine(index);
}

void MachinesManager::LoadMachine(std::size_t index) {
  MachineData& machine = machinesItem[index];
  WarnMissingParts(machine, index);
  // Has to come before the rest: the crafting level, both pad prices and the built check read the
  // fields it fills.
  LoadSaved(machine);
  if (MachineCrafting* crafting = machine.MachineCraftingComponent.get()) {
    crafting->SetLevel(machine.Level);
  }
  PricePads(machine, index);
  if (machine.IsActive <= 0) return;
  if (engine::GameObject* object = machine.MachineObject.get()) object->SetActive(true);
  // Only hidden here, whereas Buy destroys the pad.
  if (engine::GameObject* buildPad = machine.UIButtonObject.get()) buildPad->SetActive(false);
}

void MachinesManager::LoadSaved(MachineData& machine) const {
  const engine::PreferenceStore& store = world().prefs();
  machine.IsActive = store.GetInt(SavedKeys::Machines.Of(machine.ID));
  machine.Level = LoadLevel(SavedKeys::MachinesLevel.Of(machine.ID));
  // The price passed in is the one the scene set; from here on the field holds what is still owed.
  machine.Price = OwedBuildPrice(world(), SavedKeys::MachinesPrice.Of(machine.ID), machine.Price);
  machine.UpgradePriceProcess = store.GetInt(SavedKeys::MachinesUpgradePrice.Of(machine.ID));
}

void MachinesManager::PricePads(const MachineData& machine, std::size_t index) const {
  PriceBuildPad(machine.UIButtonObject.get(), machine.Price, machine.ID);
  if (UI_Button_Interactable* pad = machine._UIUpgradeComponent.get()) {
    pad->SetPrice(UpgradeOwed(machine, index), machine.ID);
  }
}

int MachinesManager::LoadLevel(const std::string& key) const {
  return engine::Bounded(world().log(), SavedLabel(key), world().prefs().GetInt(key), 0, INT_MAX);
}

// The field alone cannot tell "nothing paid yet" from "paid down to 0", so the presence of the key
// decides. With a price of 100 and 30 paid, the key holds 70 and the pad asks for 70; with no key
// it asks for the full price.
int MachinesManager::UpgradeOwed(const MachineData& machine, std::size_t index) const {
  // The key stays until the upgrade completes, so a remainder of 0 or less, paid in full but
  // not yet completed, is still this level's: the pad completes at its next step instead of
  // charging the whole price again.
  if (world().prefs().FindInt(SavedKeys::MachinesUpgradePrice.Of(machine.ID))) {
    return std::max(machine.UpgradePriceProcess, 0);
  }
  return UpgradePrice(index);
}

float MachinesManager::GetBasePrice(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= machinesItem.size()) return 0.0f;
  const auto position = static_cast<std::size_t>(index);
  return GameBalance::Price(Balance(position), machinesItem[position].Level);
}

// Uses the level at the moment of the call, so a caller that raises the level must do so before
// asking for the next price.
int MachinesManager::UpgradePrice(std::size_t index) const {
  return GameBalance::IntPrice(Balance(index), machinesItem[index].Level);
}

const UpgradeBalance& MachinesManager::Balance(std::size_t index) const {
  const auto& table = GameBalance::UpgradeMachines;
  if (index < table.size()) return table[index];
  // Pricing looks the row up repeatedly, so the flag limits the warning to one per manager. It is
  // mutable because the lookup is const.
  if (!warnedBalance_) {
    warnedBalance_ = true;
    world().log().Warning("MachinesManager: no upgrade prices for machine " +
                          std::to_string(index) + "; using the last machine's");
  }
  return table.back();
}

// The price is the new remainder, not the sum just paid, so it replaces the stored one: after 40
// of 100 is paid, 60 arrives here. Saving at each step lets a later session resume from there.
// Reaching 0 does not build the machine; that takes a call to Buy. An unknown ID is ignored.
void MachinesManager::BuyingProcess(int id, int price) {
  const std::optional<std::size_t> index = IndexOfId(machinesItem, id);
  if (!index) return;
  MachineData& machine = machinesItem[*index];
  machine.Price = price;
  world().prefs().SetInt(SavedKeys::MachinesPrice.Of(machine.ID), price);
  if (AudioManager* audio = ComponentsManager::AudioManager()) audio->AudioCoinPlay();
}

// The first payment step creates the key that UpgradeOwed looks for, which marks this level's
// upgrade as under way.
void MachinesManager::UpgradeProcess(int id, int price) {
  const std::optional<std::size_t> index = IndexOfId(machinesItem, id);
  if (!index) return;
  MachineData& machine = machinesItem[*index];
  machine.UpgradePriceProcess = price;
  world().prefs().SetInt(SavedKeys::MachinesUpgradePrice.Of(machine.ID), price);
  if (AudioManager* audio = ComponentsManager::AudioManager()) audio->AudioCoinPlay();
}

void MachinesManager::Buy(int id) {
  const std::optional<std::size_t> index = IndexOfId(machinesItem, id);
  // A machine is built once: a second call must not raise the player level again.
  if (!index || machinesItem[*index].IsActive > 0) return;
  MachineData& machine = machinesItem[*index];
  // Set ahead of the effects and notifications below, so a repeated Buy made from within one of
  // them stops at the check above.
  machine.IsActive = 1;
  world().prefs().SetInt(SavedKeys::Machines.Of(machine.ID), 1);
  if (engine::GameObject* object = machine.MachineObject.get()) object->SetActive(true);
  if (engine::GameObject* pad = machine.UIButtonObject.get()) world().scene().Destroy(*pad);
  // A machine loaded from the save just stands there; one bought now pops up where it was paid.
  PlayEffects(machine, "Built");
  if (Analytic* analytic = ComponentsManager::Analytic()) {
    analytic->UnlockEvent(ContentId(machine.ID), ChangeCondition::buy);
  }
  if (id == kTutorialMachine) AdvanceTutorial(kSecondMachineStep);
  // Follows the last machine built, not the highest: building ID 3 gives 4, and building ID 1
  // after it gives 2. It is set before the player level and the garbage manager are told, so a
  // GetLevel call from either already sees the new value.
  _level = engine::SaturatingAdd(id, 1);
  if (PlayerData* player = ComponentsManager::PlayerData()) player->AddLevel();
  if (GarbageManager* garbage = ComponentsManager::GarbageManager()) {
    garbage->CheckNewMachineForCallGarbage();
  }
  Save(world().prefs(), SavedKeys::MachineManagerLevel, _level);
}

// Unlike Buy, this may run any number of times for one machine, and it does not check that the
// machine is built.
void MachinesManager::Upgrade(int id) {
  const std::optional<std::size_t> index = IndexOfId(machinesItem, id);
  if (!index) return;
  MachineData& machine = machinesItem[*index];
  machine.UpgradePriceProcess = 0;
  // Saturates, so a level at INT_MAX stays there instead of overflowing to a negative one, which
  // LoadLevel would not accept.
  machine.Level = engine::SaturatingAdd(machine.Level, 1);
  engine::PreferenceStore& store = world().prefs();
  store.SetInt(SavedKeys::MachinesLevel.Of(machine.ID), machine.Level);
  // Deleted, not set to 0: a stored 0 would make the next start treat the following upgrade as
  // already paid.
  store.DeleteKey(SavedKeys::MachinesUpgradePrice.Of(machine.ID));
  if (Analytic* analytic = ComponentsManager::Analytic()) {
    // Levels count from 0 in the save and from 1 in the report, so the first upgrade stores 1 and
    // reports 2.
    analytic->UpgradeEvent(ContentId(machine.ID), engine::SaturatingAdd(machine.Level, 1),
                           ChangeCondition::buy);
  }
  if (UI_Button_Interactable* pad = machine._UIUpgradeComponent.get()) {
    // Priced after the level was raised, so the pad asks for the next upgrade and not the one just
    // bought.
    pad->SetPrice(UpgradePrice(*index), machine.ID);
  }
  if (MachineCrafting* crafting = machine.MachineCraftingComponent.get()) {
    crafting->SetLevel(machine.Level);
  }
  PlayEffects(machine, "Upgrade");
  AdvanceTutorial(kUpgradeStep);
}

bool MachinesManager::Owns(InteractiveObjectType type) const {
  return type == InteractiveObjectType::Machine || type == InteractiveObjectType::MachineUpgrade;
}

// Buy and Upgrade share the particle and the sound; the animator trigger is what differs. A
// missing part drops its own effect and leaves the others.
void MachinesManager::PlayEffects(const MachineData& machine, const char* trigger) {
  if (const engine::GameObject* object = machine.MachineObject.get()) {
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
  }
  if (engine::ParticleSystem* particle = machine.UpgradeParticle.get()) particle->Play();
  if (AudioManager* audio = ComponentsManager::AudioManager()) {
    audio->AudioPlayerPlay(AudioManager::kUpgradeDone);
  }
}

void MachinesManager::AdvanceTutorial(int step) {
  if (TutorialManager* tutorial = _tutorialManager.get()) tutorial->NextStep(step, 0);
}

void MachinesManager::WarnMissingParts(const MachineData& machine, std::size_t index) const {
  // A mismatch is reported but not corrected. A machine at position 2 with ID 5 saves under 5
  // while its upgrade price comes from row 2.
  if (machine.ID != static_cast<int>(index)) {
    world().log().Warning("MachinesManager: machine " + std::to_string(index) + " has ID " +
                          std::to_string(machine.ID) + "; its pads and saved keys use the ID");
  }
  MissingReferences missing;
  missing.Need(static_cast<bool>(machine.UIButtonObject), "build pad");
  missing.Need(static_cast<bool>(machine.MachineObject), "machine object");
  // The animator is asked for only when the object exists, so a missing object is not listed
  // twice.
  missing.Need(!machine.MachineObject || machine.MachineObject->GetComponent<engine::Animator>(),
               "animator on the machine object");
  missing.Need(static_cast<bool>(machine.MachineCraftingComponent), "MachineCrafting");
  missing.Need(static_cast<bool>(machine._UIUpgradeComponent), "upgrade pad");
  missing.Need(static_cast<bool>(machine.UpgradeParticle), "upgrade particle");
  if (missing.empty()) return;
  world().log().Warning("MachinesManager: machine " + std::to_string(machine.ID) + " has no " +
                        missing.list() + "; it works without");
}

}  // namespace game
