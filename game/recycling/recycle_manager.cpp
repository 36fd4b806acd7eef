/*
 * Sells the recycle machine's sorting modules and its speed upgrade, and restores both from the
 * save. Two separate levels drive it: _level counts the modules bought beyond the free one and
 * decides which resources are available, while _recycleMachineLevel sets the machine's seconds per
 * box and the upgrade's price. OnEnable loads the levels, then the modules, then the machine's
 * pace. Afterwards Buy leads through BuildModule, and Upgrade through AdsUpgrade, each saving its
 * new level before the rest of the game is told.
 */
#include "game/recycling/recycle_manager.h"

#include <climits>
#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/format_moneys.h"
#include "game/core/game_balance.h"
#include "game/core/machines_event_manager.h"
#include "game/core/saved_keys.h"
#include "game/core/wallet.h"
#include "game/core/window_show.h"
#include "game/monetisation/analytic.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/player/audio_manager.h"
#include "game/progression/build_pads.h"
#include "game/progression/tutorial_manager.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/recycle_machine.h"

namespace game {
namespace {

// The tutorial step that buying a module completes.
constexpr int kSortingModuleStep = 11;
// Module ids 0 to 4 supply the material boxes of the same number; later ones read as this.
constexpr int kMaterialModules = 5;
constexpr ResourceList kBeyondMaterials = ResourceList::Paper;
// Each upgrade level takes a tenth of a second off the machine's seconds per box.
constexpr float kLevelsPerSecond = 10.0f;

// Module 3 is reported as "Recycle_Machine_id3".
std::string UnlockId(int id) { return "Recycle_Machine_id" + std::to_string(id); }
constexpr const char* kUpgradeId = "Recycle_Machines";

}  // namespace

void RecycleManager::Register(engine::TypeRegistry& registry) {
  registry.Add<RecycleManager>("RecycleManager")
      .Field("windowWrapperAnim", &RecycleManager::windowWrapperAnim)
      .Field("levelDisplayText", &RecycleManager::levelDisplayText)
      .Field("priceDisplayText", &RecycleManager::priceDisplayText)
      .Field("priceInUIDisplayText", &RecycleManager::priceInUIDisplayText)
      .Field("_recycleMachineItems", &RecycleManager::_recycleMachineItems)
      .Method("Buy", &RecycleManager::Buy)
      .Method("BuyingProcess", &RecycleManager::BuyingProcess)
      .Method("ShowWindow", &RecycleManager::ShowWindow)
      .Method("CloseWindow", &RecycleManager::CloseWindow)
      .Method("Upgrade", static_cast<void (RecycleManager::*)()>(&RecycleManager::Upgrade))
      .Method("AdsUpgrade", &RecycleManager::AdsUpgrade)
      .Method("UpdateRecycleMachineTimer", &RecycleManager::UpdateRecycleMachineTimer)
      .Method("GetPrice", &RecycleManager::GetPrice)
      .Method("GetLevel", &RecycleManager::GetLevel)
      .Method("GetUpgradeLevel", &RecycleManager::GetUpgradeLevel);
}

// The order matters: module 0 is marked as built before Init reads the saved flags, the tutorial
// is looked up before its step is asked for, and the level's pace is set before the tutorial's,
// which it would otherwise overwrite.
void RecycleManager::OnEnable() {
  engine::PreferenceStore& store = world().prefs();
  // Module 0 is built in every game, fresh ones included.
  store.SetInt(SavedKeys::RecycleMachines.Of(0), 1);
  _level = engine::Bounded(world().log(), SavedLabel(SavedKeys::RecycleManagerLevel.name),
                           Load(store, SavedKeys::RecycleManagerLevel), 0, INT_MAX);
  _recycleMachineLevel =
      engine::Bounded(world().log(), SavedLabel(SavedKeys::RecycleManagerUpgradeLevel.name),
                      Load(store, SavedKeys::RecycleManagerUpgradeLevel), 0, kMaxUpgradeLevel);
  _tutorialWrapper = world().scene().FindObjectOfType<TutorialManager>();
  Init();
  UpdateRecycleMachineTimer();
  if (TutorialWantsFastBoxes()) {
    // The machine goes back to the level's pace after its second box.
    if (RecycleMachine* machine = ComponentsManager::RecycleMachine()) {
      machine->SetTimer(kTutorialRecycleTimer);
    }
  }
}

void RecycleManager::Start() { UpdateText(); }

void RecycleManager::Init() {
  for (std::size_t index = 0; index < _recycleMachineItems.size(); ++index) LoadModule(index);
}

// Saved values are looked up by the module's ID, while its place in the list picks the resource
// that ShowBuilt announces. The price goes in as the scene's full one and comes out as what is
// still owed.
void RecycleManager::LoadModule(std::size_t index) {
  RecycleMachineItem& module = _recycleMachineItems[index];
  WarnMissingParts(module, index);
  module.Price =
      OwedBuildPrice(world(), SavedKeys::RecycleMachinesPrice.Of(module.ID), module.Price);
  module.IsActive = world().prefs().GetInt(SavedKeys::RecycleMachines.Of(module.ID));
  PriceBuildPad(module.UIButtonObject.get(), module.Price, module.ID);
  if (module.IsActive > 0) ShowBuilt(module, static_cast<int>(index));
}

// Runs for a fresh purchase and again for each built module when the save is loaded, so listeners
// to the event hear of old modules too. Position 2 announces resource 2, while position 7 lies
// past the materials and announces Paper. The pad goes last, as nothing is left to pay.
void RecycleManager::ShowBuilt(const RecycleMachineItem& module, int position) {
  if (engine::GameObject* object = module.MachineObject.get()) object->SetActive(true);
  MachinesEventManager::RaiseOnBuildSortingModule(GetResourceById(position));
  if (engine::GameObject* pad = module.UIButtonObject.get()) world().scene().Destroy(*pad);
}

// Kept apart from ShowBuilt so that restoring a save plays neither the animation nor the sound.
void RecycleManager::PlayBuildEffects(const RecycleMachineItem& module) {
  if (const engine::GameObject* object = module.MachineObject.get()) {
    if (auto* animator = object->GetComponentInChildren<engine::Animator>()) {
      animator->SetTrigger("Built");
    }
  }
  if (AudioManager* audio = ComponentsManager::AudioManager()) {
    audio->AudioPlayerPlay(AudioManager::kUpgradeDone);
  }
}

// Records what is still owed, in memory and in the save, so that a part payment survives a
// restart. It builds nothing, even at price 0: that takes a call to Buy. An unknown id is ignored.
void RecycleManager::BuyingProcess(int id, int price) {
  const std::optional<std::size_t> index = IndexOfId(_recycleMachineItems, id);
  if (!index) return;
  RecycleMachineItem& module = _recycleMachineItems[*index];
  module.Price = price;
  world().prefs().SetInt(SavedKeys::RecycleMachinesPrice.Of(module.ID), price);
}

// Takes no money itself.
void RecycleManager::Buy(int id) {
  for (RecycleMachineItem& module : _recycleMachineItems) {
    // A module is built once: a second call must not count it again.
    if (module.ID == id && module.IsActive <= 0) BuildModule(module);
  }
}

// Both levels, the manager's and the machine's, are raised before the garbage manager is asked,
// because it judges by the new levels whether to call the truck. The built flag and the level are
// saved before any other object is called.
void RecycleManager::BuildModule(RecycleMachineItem& module) {
  _level = engine::SaturatingAdd(_level, 1);
  module.IsActive = 1;
  world().prefs().SetInt(SavedKeys::RecycleMachines.Of(module.ID), 1);
  Save(world().prefs(), SavedKeys::RecycleManagerLevel, _level);
  ShowBuilt(module, module.ID);
  PlayBuildEffects(module);
  if (RecycleMachine* machine = ComponentsManager::RecycleMachine()) machine->AddLevel();
  if (Analytic* analytic = ComponentsManager::Analytic()) {
    analytic->UnlockEvent(UnlockId(module.ID), ChangeCondition::buy);
  }
  if (GarbageManager* garbage = ComponentsManager::GarbageManager()) {
    garbage->CheckNewMachineForCallGarbage();
  }
  if (TutorialManager* tutorial = _tutorialWrapper.get()) tutorial->NextStep(kSortingModuleStep, 0);
}

bool RecycleManager::Owns(InteractiveObjectType type) const {
  return type == InteractiveObjectType::Recycle;
}

// At _level 2 the resources numbered 0, 1 and 2 are available and 3 is not. A resource outside 0
// to 4 is available just when it is kBeyondMaterials and _level is at least 5.
bool RecycleManager::ResourceAvailable(ResourceList resource) const {
  // The modules at positions 0 to _level supply GetResourceById of their position; worked out
  // rather than walked, so that a large saved level costs nothing.
  const int wanted = static_cast<int>(resource);
  if (wanted >= 0 && wanted < kMaterialModules) return wanted <= _level;
  return resource == kBeyondMaterials && _level >= kMaterialModules;
}

ResourceList RecycleManager::GetResourceById(int id) {
  if (id >= 0 && id < kMaterialModules) return static_cast<ResourceList>(id);
  return kBeyondMaterials;
}

// Level 0 takes 3.3 seconds and level 5 takes 2.8. The result would reach zero at level 33, so
// kMaxUpgradeLevel has to stay below that.
float RecycleManager::SecondsPerBox(int level) {
  return RecycleMachine::kDefaultRecycleTimer - static_cast<float>(level) / kLevelsPerSecond;
}

// Sets the pace from the level alone, not from the current pace, so repeated calls do no harm and
// a call also ends the tutorial's faster pace.
void RecycleManager::UpdateRecycleMachineTimer() {
  if (RecycleMachine* machine = ComponentsManager::RecycleMachine()) {
    machine->SetTimer(SecondsPerBox(_recycleMachineLevel));
  }
}

// Holds for steps 0 and 1; a scene without a tutorial keeps the level's pace.
bool RecycleManager::TutorialWantsFastBoxes() const {
  const TutorialManager* tutorial = _tutorialWrapper.get();
  return tutorial && (tutorial->GetStepID() == 0 || tutorial->GetStepID() == 1);
}

int RecycleManager::GetPrice() const {
  return GameBalance::IntPrice(GameBalance::UpgradeRecycleMachine, _recycleMachineLevel);
}

void RecycleManager::UpdateText() {
  if (engine::TextLabel* label = levelDisplayText.get()) {
    // Levels are stored from 0 but shown from 1: a fresh game reads "lvl 1". The analytics event
    // in AdsUpgrade adds one in the same way.
    label->SetText("lvl " + std::to_string(_recycleMachineLevel + 1));
  }
  const std::string price = FormatMoneys::FormatMoney(GetPrice());
  if (engine::TextLabel* label = priceDisplayText.get()) label->SetText(price);
  if (engine::TextLabel* label = priceInUIDisplayText.get()) label->SetText(price);
}

void RecycleManager::ShowWindow() {
  // A complete upgrade has nothing to sell, so neither the window nor the advertisement offer
  // appears.
  if (_recycleMachineLevel >= kMaxUpgradeLevel) return;
  SetWindowOpen(true);
  PondrelIntegration::RaiseAdOfferEvent(AdRewardType::upgrade_recycle);
}

void RecycleManager::CloseWindow() { SetWindowOpen(false); }

void RecycleManager::SetWindowOpen(bool open) {
  _isOpen = open;
  ShowWindowAnimator(windowWrapperAnim.get(), open);
}

void RecycleManager::Upgrade() {
  if (_recycleMachineLevel >= kMaxUpgradeLevel) return;
  Wallet* wallet = ComponentsManager::PlayerWallet();
  const int price = GetPrice();
  // Written as a negated >= so that a balance that is not a number is refused too; a plain < would
  // let it through.
  if (!wallet || !(wallet->GetMoney() >= static_cast<float>(price))) return;
  wallet->UseMoney(static_cast<float>(price));
  // The price was read and paid at the old level; this call raises the level and with it the next
  // price.
  AdsUpgrade();
}

void RecycleManager::AdsUpgrade() {
  // Checked here again because this method is also registered to be called directly, without
  // Upgrade's test.
  if (_recycleMachineLevel >= kMaxUpgradeLevel) return;
  ++_recycleMachineLevel;
  Save(world().prefs(), SavedKeys::RecycleManagerUpgradeLevel, _recycleMachineLevel);
  if (Analytic* analytic = ComponentsManager::Analytic()) {
    analytic->UpgradeEvent(kUpgradeId, _recycleMachineLevel + 1, ChangeCondition::buy);
  }
  // Both calls read _recycleMachineLevel, so they have to follow the increment.
  UpdateRecycleMachineTimer();
  UpdateText();
  if (AudioManager* audio = ComponentsManager::AudioManager()) {
    audio->AudioPlayerPlay(AudioManager::kUpgradeDone);
  }
}

// Just logs: a module with missing parts is still loaded, and the code that uses those parts
// checks for them itself.
void RecycleManager::WarnMissingParts(const RecycleMachineItem& module, std::size_t index) const {
  const std::string name = "RecycleManager: module " + std::to_string(index);
  if (module.ID != static_cast<int>(index)) {
    world().log().Warning(name + " has ID " + std::to_string(module.ID) +
                          "; its pad and saved keys use the ID");
  }
  if (!module.MachineObject) {
    world().log().Warning(name + " has no object; nothing shows when it is built");
  }
  // Module 0 is built in every game and needs no pad.
  if (index > 0 && !module.UIButtonObject) {
    world().log().Warning(name + " has no build pad; it cannot be bought");
  }
}

}  // namespace game
