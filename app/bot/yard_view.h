#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/navigation/navigation_grid.h"
#include "engine/scene/game_object.h"

namespace engine {
class Animator;
class Collider;
class World;
}  // namespace engine

namespace game {
class MachineCrafting;
class PlayerBag;
class TutorialManager;
class UnlockAreaManager;
class UIButton_HireWorker;
class UIButton_OpenWrapper;
class UIRecycle;
class UI_Button_Interactable;
class VehicleWarehouse;
class WarehousePlace;
}  // namespace game

namespace app {

/// Something on sale on the floor, as its pad or button shows it.
struct Offer {
  /// "machine 3", "module 1", "vehicle 2", "machine upgrade 0", "worker 4", "recycle upgrade",
  /// "upgrade capacity".
  std::string what;
  float price = 0.0f;
  glm::vec3 where{0.0f};
};

/// A crafting machine as a player sees it: built or not, the box it takes, where to drop boxes.
struct SeenMachine {
  int id = 0;
  int material = 0;
  /// Boxes waiting in its input pile.
  int pile = 0;
  glm::vec3 intake{0.0f};
};

/// A place that boxes stand on: a material place of the recycle machine or a machine's output.
struct SeenPlace {
  int id = 0;
  int boxes = 0;
  glm::vec3 where{0.0f};
};

/// A vehicle parked and waiting for products, as its sign shows it.
struct SeenDock {
  int product = 0;
  int remaining = 0;
  glm::vec3 where{0.0f};
};

/// What a player sees of the yard, read from the world: the bot's eyes. The objects that stay
/// for the whole game are found once; what comes and goes (garbage, coins, pads) is looked up
/// each time it is asked for.
class YardView {
 public:
  explicit YardView(engine::World& world);

  std::optional<glm::vec3> player() const;
  float money() const;
  /// 0 for "Level 1".
  int level() const;
  /// Garbage pieces and boxes carried, and the stack's room.
  int carriedGarbage() const;
  std::vector<int> carriedBoxes() const;
  int capacity() const;

  /// The tutorial's step while it runs, else nothing.
  std::optional<int> tutorialStep() const;
  /// Where the tutorial's pointer stands for its current step.
  std::optional<glm::vec3> tutorialTarget() const;

  /// Open windows and popups, scene order.
  std::vector<engine::GameObject*> openWindows() const;
  /// Active buttons named `name` inside `window`.
  static std::vector<engine::GameObject*> ButtonsIn(engine::GameObject& window,
                                                    const std::string& name);

  std::vector<Offer> offers() const;
  /// The in-scene buttons that offer an advertisement now: boosts, free money.
  std::vector<glm::vec3> advertisementButtons() const;
  /// A rewarded advertisement asked for and not yet settled.
  bool advertisementPlaying() const;
  /// The window's full-screen advertisement, while it is up; null headless.
  engine::GameObject* advertisementPanel() const;
  /// Every floor button, pay pad and box place shown: patches that do something when stepped
  /// on, to keep off unless heading there.
  std::vector<engine::AvoidArea> floorStops() const;
  /// Whether the player can walk to `point` now: no locked door or wall in between. Each point's
  /// answer is kept until the walkable grid changes (a door opens, a machine is built).
  bool Reachable(glm::vec3 point) const;
  /// Built machines only.
  std::vector<SeenMachine> builtMachines() const;
  std::vector<SeenPlace> places() const;
  std::optional<glm::vec3> loadingStack() const;
  /// Pieces of product `productId` on the loading stack.
  int Stocked(int productId) const;
  /// Vehicles that take products now: parked, ordering, their loading volume on.
  std::vector<SeenDock> docks() const;
  std::optional<glm::vec3> recycleIntake() const;
  /// Lying pieces only, not the ones in a stack.
  std::vector<glm::vec3> lyingGarbage() const;
  std::vector<glm::vec3> coins() const;

  /// Counts of what has been bought, for the milestones: machines, modules, vehicle places,
  /// workers, machine levels, character upgrades, open areas. Written over `counts`, reusing the
  /// names an earlier call left there.
  void ReadProgress(std::vector<std::pair<std::string, int>>& counts) const;
  bool tutorialFinished() const;

 private:
  /// A component that stays, found once with its object's colliders: its trigger is where it is
  /// stepped on, looked at every think, and such objects never gain or lose a collider.
  template <class T>
  struct Kept {
    Kept() = default;
    explicit Kept(T* found);
    engine::Ref<T> component;
    std::vector<engine::Ref<engine::Collider>> colliders;
  };

  void AddUpgradeOffers(std::vector<Offer>& offers) const;

  engine::World& world_;
  engine::Ref<engine::GameObject> player_;
  engine::Ref<game::PlayerBag> bag_;
  std::vector<engine::Ref<engine::Animator>> windows_;
  std::vector<Kept<game::UI_Button_Interactable>> pads_;
  std::vector<Kept<game::UIButton_HireWorker>> hireButtons_;
  Kept<game::UIRecycle> recycleUpgrade_;
  Kept<game::UIButton_OpenWrapper> upgradeButton_;
  std::vector<Kept<game::WarehousePlace>> places_;
  engine::Ref<game::VehicleWarehouse> loadingStack_;
  engine::Ref<game::TutorialManager> tutorial_;
  engine::Ref<game::UnlockAreaManager> areas_;
  struct Reach {
    glm::vec3 point;
    bool reachable;
  };
  mutable std::vector<Reach> reaches_;
  mutable std::uint64_t reachVersion_ = 0;
};

}  // namespace app
