/*
 * Turns the live scene and the game's managers into the plain values the bot plans with:
 * positions, prices, counts and ids. The constructor walks the scene once and keeps references to
 * long-lived parts such as pads, places and windows; the queries then test those for null and for
 * being shown at the moment of asking. Garbage, coins, docks and advertisement buttons are
 * searched for on each call instead. Where a carrier has to stand in a trigger, the position given
 * is mostly the trigger's centre. Reachable is the one query that remembers answers, and it drops
 * them when the navigation grid's version changes.
 */
#include "app/bot/yard_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <glm/geometric.hpp>
#include <string_view>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_grid.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/core/components_manager.h"
#include "game/core/player_data.h"
#include "game/core/resource_list.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/core/window_show.h"
#include "game/delivery/vehicle_manager.h"
#include "game/delivery/vehicle_task.h"
#include "game/delivery/vehicle_warehouse.h"
#include "game/monetisation/advertisement_panel.h"
#include "game/monetisation/simulated_ad_provider.h"
#include "game/monetisation/ui_button_ads.h"
#include "game/player/compass_manager.h"
#include "game/player/player_bag.h"
#include "game/production/machine_crafting.h"
#include "game/production/machines_manager.h"
#include "game/progression/interactive_object_type.h"
#include "game/progression/tutorial_manager.h"
#include "game/progression/ui_button_interactable.h"
#include "game/progression/ui_button_open_wrapper.h"
#include "game/progression/unlock_area_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/ui_recycle.h"
#include "game/recycling/warehouse_place.h"
#include "game/workers/ui_button_hire_worker.h"
#include "game/workers/workers_manager.h"

namespace app {
namespace {

/// The tag of a vehicle's loading volume.
constexpr const char* kVehicleTag = "VehicleTask";
/// How far from a trigger's edge the player's centre must keep not to touch it: its own radius,
/// and half a walkable cell's diagonal, which is how far a path may stray from its cells.
constexpr float kKeepOff = 0.4f + 0.36f;
/// A walk that ends this near its point, world units, has got there.
constexpr float kReachDistance = 1.0f;

// The two overloads let the templates below take both the raw pointers that GetComponents yields
// and the references kept since construction.
const engine::Collider* Get(const engine::Collider* collider) { return collider; }
const engine::Collider* Get(const engine::Ref<engine::Collider>& collider) {
  return collider.get();
}

/// The middle of the first trigger volume among `object`'s `colliders`, where a carrier must
/// stand; its position without one.
template <class Colliders>
glm::vec3 TriggerCentre(const engine::GameObject& object, const Colliders& colliders) {
  // Kept references can have gone null since they were gathered, so each entry is tested before it
  // is asked anything.
  for (const auto& entry : colliders) {
    const engine::Collider* collider = Get(entry);
    if (collider && collider->isTrigger()) return collider->bounds().center();
  }
  return object.transform().position();
}

// Looks the colliders up afresh; callers that hold a Kept pass its list to the form above and save
// the lookup.
glm::vec3 TriggerCentre(const engine::GameObject& object) {
  return TriggerCentre(object, object.GetComponents<engine::Collider>());
}

// The wording matters beyond display: the purchase planner takes an offer for an upgrade when its
// name contains "upgrade". So "machine upgrade 3" waits behind "machine 3", and renaming a case
// can change what the bot buys first.
std::string PadName(const game::UI_Button_Interactable& pad) {
  const std::string id = std::to_string(pad._id);
  switch (pad._objectType) {
    case game::InteractiveObjectType::Machine:
      return "machine " + id;
    case game::InteractiveObjectType::Vehicle:
      return "vehicle " + id;
    case game::InteractiveObjectType::Recycle:
      return "module " + id;
    case game::InteractiveObjectType::MachineUpgrade:
      return "machine upgrade " + id;
  }
  // A type with no case above ends here. The name lacks "upgrade", so the planner ranks such a pad
  // with the main purchases.
  return "pad " + id;
}

// Null counts as not shown, so callers pass the result of get() straight in and may dereference it
// after a true answer.
bool Shown(const engine::Component* component) {
  return component && component->enabled() && component->gameObject().activeInHierarchy();
}

/// Held in a stack: something above the piece carries a bag. Pieces on the floor stand at the
/// root, with no parents to search.
bool InABag(const engine::GameObject& piece) {
  const engine::Transform* holder = piece.transform().parent();
  return holder && holder->gameObject().GetComponentInParent<game::PlayerBag>();
}

/// The patches that the shown triggers among `colliders` cover, with the margin a walker keeps.
template <class Colliders>
void AddStops(const Colliders& colliders, std::vector<engine::AvoidArea>& areas) {
  // The longer floor side sets the reach and height is ignored: a trigger 2 by 3 gives 1.5 + 0.76
  // = 2.26 from its centre.
  for (const auto& entry : colliders) {
    const engine::Collider* collider = Get(entry);
    if (!collider || !collider->isTrigger() || !Shown(collider)) continue;
    const engine::Bounds bounds = collider->bounds();
    const glm::vec3 size = bounds.size();
    areas.push_back(
        {{bounds.center().x, bounds.center().z}, 0.5f * std::max(size.x, size.z) + kKeepOff});
  }
}

template <class T>
void AddShownStops(const std::vector<T>& kept, std::vector<engine::AvoidArea>& areas) {
  // Both levels are tested: the component here, then each collider in AddStops, because a shown
  // pad may have a trigger that is switched off.
  for (const auto& stop : kept) {
    if (Shown(stop.component.get())) AddStops(stop.colliders, areas);
  }
}

/// Writes counts over the ones of an earlier look, keeping each name that stands where it stood:
/// the yard's lists keep their shape, and a name costs more to build than to compare.
class CountWriter {
 public:
  // Holds the caller's vector by reference, so the vector must outlive the writer. Each look needs
  // a new writer, as next_ has to start from 0.
  explicit CountWriter(std::vector<std::pair<std::string, int>>& counts) : counts_(counts) {}

  // An empty number means the name stands alone. The private overload is chosen over the template
  // for a string_view, being an exact match that is no template, so nothing here reaches to_chars.
  void Put(std::string_view what, int count) { Put(what, std::string_view(), count); }
  /// Counted under `what` and the number: "machine 3".
  template <class Number>
  void Put(std::string_view what, Number number, int count) {
    // A 64-bit number takes at most 20 characters, sign included, so 24 always suffice and the
    // error code of to_chars needs no look.
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    Put(what, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())),
        count);
  }
  /// Drops what the earlier look counted past this one's end.
  void Finish() { counts_.resize(next_); }

 private:
  void Put(std::string_view what, std::string_view number, int count) {
    // Grows by one entry only when this look has passed the end of the earlier one. The reference
    // below is bound after that, since growing may move the elements.
    if (next_ == counts_.size()) counts_.emplace_back();
    auto& [name, value] = counts_[next_++];
    // On a mismatch the string is rewritten in place. When a list gains an entry, the names after
    // it shift and are rewritten once, then match again on the next look.
    if (!Named(name, what, number)) {
      name.assign(what);
      if (!number.empty()) name.append(" ").append(number);
    }
    value = count;
  }
  // Compares without building the joined string. "machine" and "3" need 7 + 1 + 1 = 9 characters,
  // so "machine 13" with 10 fails at once; the length test also keeps the index of the space in
  // range.
  static bool Named(std::string_view name, std::string_view what, std::string_view number) {
    if (number.empty()) return name == what;
    return name.size() == what.size() + 1 + number.size() && name.starts_with(what) &&
           name[what.size()] == ' ' && name.ends_with(number);
  }

  std::vector<std::pair<std::string, int>>& counts_;
  std::size_t next_ = 0;
};

}  // namespace

// `found` is dereferenced, so it must not be null. The colliders are gathered this once, and one
// added to the object later is not seen.
template <class T>
YardView::Kept<T>::Kept(T* found) : component(found) {
  for (engine::Collider* collider :
       found->gameObject().template GetComponents<engine::Collider>()) {
    colliders.emplace_back(collider);
  }
}

// Build the view once the yard's objects exist, since the kept lists are not extended afterwards.
// Whether a thing is shown is left to each query, so a pad kept here can come and go among the
// offers.
YardView::YardView(engine::World& world) : world_(world) {
  player_ = world.scene().FindWithTag(game::kPlayerTag);
  if (engine::GameObject* player = player_.get()) bag_ = player->GetComponent<game::PlayerBag>();
  world.scene().ForEachObject([this](engine::GameObject& object) {
    if (object.isTemplate()) return;
    if (auto* pad = object.GetComponent<game::UI_Button_Interactable>()) pads_.emplace_back(pad);
    if (auto* hire = object.GetComponent<game::UIButton_HireWorker>()) {
      hireButtons_.emplace_back(hire);
    }
    if (auto* place = object.GetComponent<game::WarehousePlace>()) places_.emplace_back(place);
    // There is one slot for this, so if several objects carry the component the last one visited
    // stays. The same holds for the upgrade button, the loading stack, the tutorial and the areas
    // below.
    if (auto* recycle = object.GetComponent<game::UIRecycle>()) {
      recycleUpgrade_ = Kept<game::UIRecycle>(recycle);
    }
    // Buttons flagged for the world map are passed over, or one of them could take the slot and
    // move the capacity upgrade's offer to its own spot.
    if (auto* button = object.GetComponent<game::UIButton_OpenWrapper>();
        button && !button->worldMapButton) {
      upgradeButton_ = Kept<game::UIButton_OpenWrapper>(button);
    }
    if (auto* stack = object.GetComponent<game::VehicleWarehouse>()) loadingStack_ = stack;
    if (auto* tutorial = object.GetComponent<game::TutorialManager>()) tutorial_ = tutorial;
    if (auto* areas = object.GetComponent<game::UnlockAreaManager>()) areas_ = areas;
    auto* animator = object.GetComponent<engine::Animator>();
    const engine::AnimatorController* controller = animator ? animator->controller() : nullptr;
    // An animator is taken for a window's when its controller has the show parameter; openWindows
    // reads that same parameter later.
    if (controller && controller->FindParameter(game::kWindowShow) >= 0) {
      windows_.emplace_back(animator);
    }
  });
}

std::optional<glm::vec3> YardView::player() const {
  if (const engine::GameObject* player = player_.get()) return player->transform().position();
  return std::nullopt;
}

// Without a wallet this is 0, and as the planner wants more than the price plus 0.5, it then buys
// nothing.
float YardView::money() const {
  game::Wallet* wallet = game::ComponentsManager::PlayerWallet();
  return wallet ? wallet->GetMoney() : 0.0f;
}

int YardView::level() const {
  const game::PlayerData* data = game::ComponentsManager::PlayerData();
  return data ? data->GetLevel() : 0;
}

int YardView::carriedGarbage() const {
  const game::PlayerBag* bag = bag_.get();
  int count = 0;
  if (bag) {
    // Empty slots in the bag are skipped, so this counts the pieces held and not the length of the
    // list.
    for (const auto& piece : bag->garbageItems) count += piece ? 1 : 0;
  }
  return count;
}

// The bag's order is kept because the errand code takes the last id as the kind being carried.
// Sorting the result would send the bot to a different machine or vehicle.
std::vector<int> YardView::carriedBoxes() const {
  std::vector<int> ids;
  if (const game::PlayerBag* bag = bag_.get()) {
    for (const auto& box : bag->recycleItem) {
      if (const game::CarriedBox* carried = box.get()) ids.push_back(carried->ID);
    }
  }
  return ids;
}

int YardView::capacity() const {
  const game::PlayerBag* bag = bag_.get();
  return bag ? bag->MaxCapacity() : 0;
}

// A value here makes ChooseErrand follow the tutorial and skip purchases and the usual chain. A
// negative step ID counts as no step, which also makes the index in tutorialTarget valid from
// below.
std::optional<int> YardView::tutorialStep() const {
  const game::TutorialManager* tutorial = tutorial_.get();
  if (!tutorial || tutorial->Finished() || tutorial->GetStepID() < 0) return std::nullopt;
  return tutorial->GetStepID();
}

std::optional<glm::vec3> YardView::tutorialTarget() const {
  const game::TutorialManager* tutorial = tutorial_.get();
  const std::optional<int> step = tutorialStep();
  // The step is an index into the targets, so with five of them step 5 has none and the answer is
  // empty.
  if (!tutorial || !step || static_cast<std::size_t>(*step) >= tutorial->targetTransform.size()) {
    return std::nullopt;
  }
  const engine::GameObject* target = tutorial->targetTransform[*step].get();
  if (!target) return std::nullopt;
  return TriggerCentre(*target);
}

std::vector<engine::GameObject*> YardView::openWindows() const {
  std::vector<engine::GameObject*> open;
  for (const auto& window : windows_) {
    engine::Animator* animator = window.get();
    // Being active is not enough, as a closed window's object may stay active; the show parameter
    // tells the two apart.
    if (animator && animator->gameObject().activeInHierarchy() &&
        animator->GetBool(game::kWindowShow)) {
      open.push_back(&animator->gameObject());
    }
  }
  return open;
}

// Matches the whole name, case included, and returns every button that has it. The pointers are
// borrowed from the scene, so use them before it changes.
std::vector<engine::GameObject*> YardView::ButtonsIn(engine::GameObject& window,
                                                     const std::string& name) {
  std::vector<engine::GameObject*> found;
  for (engine::Button* button : window.GetComponentsInChildren<engine::Button>()) {
    if (button->gameObject().name() == name) found.push_back(&button->gameObject());
  }
  return found;
}

// The order breaks ties: the planner replaces its choice only for a lower price, so at equal
// prices a pad is kept over a worker, and a machine upgrade over the two upgrades added last.
std::vector<Offer> YardView::offers() const {
  std::vector<Offer> offers;
  for (const auto& kept : pads_) {
    const game::UI_Button_Interactable* pad = kept.component.get();
    if (!Shown(pad)) continue;
    offers.push_back({PadName(*pad), pad->_price, pad->gameObject().transform().position()});
  }
  for (const auto& kept : hireButtons_) {
    const game::UIButton_HireWorker* button = kept.component.get();
    if (!Shown(button)) continue;
    offers.push_back({"worker " + std::to_string(button->_id), static_cast<float>(button->_price),
                      button->gameObject().transform().position()});
  }
  AddUpgradeOffers(offers);
  return offers;
}

void YardView::AddUpgradeOffers(std::vector<Offer>& offers) const {
  // The windows these buttons open show the next level's price.
  const game::RecycleManager* recycle = game::ComponentsManager::RecycleManager();
  // Shown also proves that the component is there, which the lines below rely on. At the top level
  // there is no offer, or the planner could keep choosing a button with nothing left to sell.
  if (recycle && Shown(recycleUpgrade_.component.get()) &&
      recycle->GetUpgradeLevel() < game::RecycleManager::kMaxUpgradeLevel) {
    offers.push_back(
        {"recycle upgrade", static_cast<float>(recycle->GetPrice()),
         TriggerCentre(recycleUpgrade_.component->gameObject(), recycleUpgrade_.colliders)});
  }
  const game::UpgradeManager* upgrades = game::ComponentsManager::UpgradeManager();
  constexpr int kCapacity = game::UpgradeManager::kCapacity;
  // Guarded the same way as the recycle upgrade. Of the character's upgrades only capacity is
  // offered here.
  if (upgrades && Shown(upgradeButton_.component.get()) &&
      upgrades->GetLevel(kCapacity) < game::UpgradeManager::kMaxLevel) {
    offers.push_back(
        {"upgrade capacity", static_cast<float>(upgrades->GetPrice(kCapacity)),
         TriggerCentre(upgradeButton_.component->gameObject(), upgradeButton_.colliders)});
  }
}

// Pads, hire buttons and places come from the kept lists, while tagged buttons are looked up on
// each call. An object found both ways adds its patches twice, which repeats the same area.
std::vector<engine::AvoidArea> YardView::floorStops() const {
  std::vector<engine::AvoidArea> areas;
  AddShownStops(pads_, areas);
  AddShownStops(hireButtons_, areas);
  AddShownStops(places_, areas);
  for (const engine::GameObject* button :
       world_.scene().FindGameObjectsWithTag(game::kUiButtonInSceneTag)) {
    AddStops(button->GetComponents<engine::Collider>(), areas);
  }
  return areas;
}

bool YardView::Reachable(glm::vec3 point) const {
  engine::NavigationGrid& grid = world_.navigation();
  // Refresh comes before the version is read, so that remembered answers are compared with the
  // grid as it stands now.
  grid.Refresh();
  if (grid.version() != reachVersion_) {
    reaches_.clear();
    reachVersion_ = grid.version();
  }
  // Exact equality is enough because a pad that stays put reports the same position each time; a
  // moved one simply gets a new entry. The answer holds from where the player stood when first
  // asked, until the grid's version changes.
  for (const Reach& reach : reaches_) {
    if (reach.point == point) return reach.reachable;
  }
  const std::optional<glm::vec3> from = player();
  // Not remembered, so the question is asked again once there is a player.
  if (!from) return false;
  // Three things must hold: a complete path, at least one corner, and a last corner within 1.0 of
  // the point. An end 0.8 away passes and one 1.4 away fails. The test for empty has to stand
  // before back().
  const engine::NavPath path = grid.FindPath(*from, point);
  // A pad stands on walkable floor: a path that ends off it has been stopped by something.
  const bool reachable = path.status == engine::PathStatus::kComplete && !path.corners.empty() &&
                         glm::distance(path.corners.back(), point) <= kReachDistance;
  // Failures are remembered too, so a blocked pad costs one path search for each grid version
  // instead of one for each look.
  reaches_.push_back({point, reachable});
  return reachable;
}

std::vector<glm::vec3> YardView::advertisementButtons() const {
  // Free-money pickups come and go, so the scene is searched each time.
  std::vector<glm::vec3> buttons;
  world_.scene().ForEachObject([&buttons](const engine::GameObject& object) {
    const auto* button = object.GetComponent<game::UIButton_Ads>();
    // Shown rejects null first, so the flag is read only from a button that exists.
    if (Shown(button) && !button->IsDisable) buttons.push_back(TriggerCentre(object));
  });
  return buttons;
}

bool YardView::advertisementPlaying() const {
  const game::SimulatedAdProvider* provider = game::SimulatedAdProvider::Installed();
  return provider && provider->pending().has_value();
}

// A panel that exists but is hidden is reported as null, the same as none at all.
engine::GameObject* YardView::advertisementPanel() const {
  engine::GameObject* panel = world_.scene().Find(std::string(game::AdvertisementPanel::kRootName));
  return panel && panel->activeInHierarchy() ? panel : nullptr;
}

std::vector<SeenMachine> YardView::builtMachines() const {
  std::vector<SeenMachine> machines;
  const game::MachinesManager* manager = game::ComponentsManager::MachinesManager();
  if (!manager) return machines;
  for (const game::MachineData& data : manager->machinesItem) {
    const game::MachineCrafting* machine = data.MachineCraftingComponent.get();
    // The manager's data and the scene must agree: the entry is marked active, its component
    // exists and its object is active. The ID and pile count feed the choice of machine in the
    // errand code.
    if (data.IsActive == 0 || !machine || !machine->gameObject().activeInHierarchy()) continue;
    machines.push_back({data.ID, machine->NecessaryResource, machine->PileCount(),
                        TriggerCentre(machine->gameObject())});
  }
  return machines;
}

// Places without boxes are listed with a count of 0; the errand code filters them. The id is
// compared there with the materials and product ids of boxes.
std::vector<SeenPlace> YardView::places() const {
  std::vector<SeenPlace> seen;
  for (const auto& kept : places_) {
    const game::WarehousePlace* place = kept.component.get();
    if (!Shown(place)) continue;
    seen.push_back(
        {place->id, place->ItemInWarehouse(), TriggerCentre(place->gameObject(), kept.colliders)});
  }
  return seen;
}

std::optional<glm::vec3> YardView::loadingStack() const {
  const game::VehicleWarehouse* stack = loadingStack_.get();
  if (!Shown(stack)) return std::nullopt;
  return TriggerCentre(stack->gameObject());
}

// Unlike loadingStack, this does not ask whether the stack is shown. With no stack it is 0, so
// each vehicle that still wants something counts as short.
int YardView::Stocked(int productId) const {
  const game::VehicleWarehouse* stack = loadingStack_.get();
  return stack ? stack->Amount(game::ProductSlotOf(productId)) : 0;
}

std::vector<SeenDock> YardView::docks() const {
  std::vector<SeenDock> docks;
  for (const engine::GameObject* volume : world_.scene().FindGameObjectsWithTag(kVehicleTag)) {
    const auto* trigger = volume->GetComponent<engine::Collider>();
    const auto* vehicle = volume->GetComponentInParent<game::VehicleTask>();
    // Only vehicles in the Ordering state are listed, so others are no target for products. When
    // two want the same product, the errand code takes the first in this list.
    if (!Shown(trigger) || !vehicle || vehicle->GetState() != game::VehicleTask::State::Ordering) {
      continue;
    }
    docks.push_back({vehicle->ProductID, vehicle->RemainingValue(), trigger->bounds().center()});
  }
  return docks;
}

// This is the compass's own point as it stands, with no trigger looked up.
std::optional<glm::vec3> YardView::recycleIntake() const {
  const game::CompassManager* compass = game::ComponentsManager::CompassManager();
  const engine::GameObject* point = compass ? compass->MainRecyclePoint.get() : nullptr;
  if (!point) return std::nullopt;
  return point->transform().position();
}

std::vector<glm::vec3> YardView::lyingGarbage() const {
  std::vector<glm::vec3> lying;
  for (const engine::GameObject* piece :
       world_.scene().FindGameObjectsWithTag(game::CarriedGarbage::kTag)) {
    // A loose piece at height 0.2 is listed. One at 0.2 low in a carried stack passes the height
    // test too, and is dropped by InABag.
    const glm::vec3 at = piece->transform().position();
    // Pieces still falling from the truck, or flying into the machine, cannot be picked yet; the
    // height, cheaper to read than the parents, rules out most carried ones too.
    if (at.y < 0.6f && !InABag(*piece)) lying.push_back(at);
  }
  return lying;
}

std::vector<glm::vec3> YardView::coins() const {
  std::vector<glm::vec3> coins;
  for (const engine::GameObject* bundle : world_.scene().FindGameObjectsWithTag(game::kCoinsTag)) {
    coins.push_back(TriggerCentre(*bundle));
  }
  return coins;
}

// Pass the same vector on each look so that its names are reused. A manager that is absent leaves
// its rows out, and the writer then renames the ones that follow.
void YardView::ReadProgress(std::vector<std::pair<std::string, int>>& counts) const {
  CountWriter write(counts);
  if (const game::MachinesManager* machines = game::ComponentsManager::MachinesManager()) {
    for (const game::MachineData& data : machines->machinesItem) {
      write.Put("machine", data.ID, data.IsActive);
      // A machine not yet bought is written with 0 instead of being left out, so its row stays in
      // place when it is bought.
      write.Put("machine upgrade", data.ID, data.IsActive ? data.Level : 0);
    }
  }
  if (const game::RecycleManager* modules = game::ComponentsManager::RecycleManager()) {
    for (std::size_t i = 0; i < modules->_recycleMachineItems.size(); ++i) {
      write.Put("module", i, modules->_recycleMachineItems[i].IsActive);
    }
  }
  if (const game::RecycleManager* recycle = game::ComponentsManager::RecycleManager()) {
    write.Put("recycle upgrade", recycle->GetUpgradeLevel());
  }
  if (const game::VehicleManager* vehicles = game::ComponentsManager::VehicleManager()) {
    for (std::size_t i = 0; i < vehicles->vehicles.size(); ++i) {
      const game::VehicleTask* vehicle = vehicles->vehicles[i].get();
      // A missing vehicle counts as 0, like a locked one.
      write.Put("vehicle", i, vehicle && vehicle->GetState() != game::VehicleTask::State::Locked);
    }
  }
  if (const game::WorkersManager* workers = game::ComponentsManager::WorkersManager()) {
    for (std::size_t i = 0; i < workers->workerItems.size(); ++i) {
      const engine::GameObject* npc = workers->workerItems[i].NPCObject.get();
      // Hiring is read from the scene: a worker counts once its object is active.
      write.Put("worker", i, npc && npc->activeInHierarchy());
    }
  }
  if (const game::UpgradeManager* upgrades = game::ComponentsManager::UpgradeManager()) {
    write.Put("upgrade capacity", upgrades->GetLevel(game::UpgradeManager::kCapacity));
    write.Put("upgrade speed", upgrades->GetLevel(game::UpgradeManager::kSpeed));
  }
  if (const game::UnlockAreaManager* areas = areas_.get()) {
    for (std::size_t i = 0; i < areas->unlockItems.size(); ++i) {
      // Areas are numbered from 1, so index 0 is "area 1", whereas modules, vehicles and workers
      // are numbered from 0.
      write.Put("area", i + 1, areas->IsOpen(areas->unlockItems[i]));
    }
  }
  write.Put("tutorial", tutorialFinished());
  // Has to come last: if the earlier look left 20 rows and this one wrote 18, the final two are
  // dropped here.
  write.Finish();
}

// No tutorial counts as finished. This is not the plain opposite of tutorialStep: with a negative
// step ID and the tutorial unfinished, this is false while tutorialStep is still empty.
bool YardView::tutorialFinished() const {
  const game::TutorialManager* tutorial = tutorial_.get();
  return !tutorial || tutorial->Finished();
}

}  // namespace app
