#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/resource_list.h"
#include "game/progression/i_management.h"
#include "game/recycling/recycle_machine_item.h"

namespace engine {
class Animator;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

class TutorialManager;

/// The recycling side's progress: the sorting modules, each of which lets one more material into
/// the game once bought through its pad, and the recycle machine's upgrade level, which sets its
/// seconds per box and is bought in the recycle upgrade window.
class RecycleManager : public engine::Component, public IManagement {
 public:
  /// The highest upgrade level: 0.7 seconds per box.
  static constexpr int kMaxUpgradeLevel = 26;
  /// Seconds per box while the first game's tutorial stands at its first two steps.
  static constexpr float kTutorialRecycleTimer = 0.1f;

  static void Register(engine::TypeRegistry& registry);

  /// Counts module 0 as built, loads the levels, finds the tutorial, loads the modules and sets
  /// the recycle machine's timer.
  void OnEnable() override;
  /// Shows the level and the upgrade price.
  void Start() override;

  /// Loads every module in list order and prices its pad; built ones are shown, pads gone.
  void Init() override;
  /// A payment step on module `id`'s build pad: `price` is still owed.
  void BuyingProcess(int id, int price) override;
  /// Builds module `id`; one already built is left alone.
  void Buy(int id) override;
  /// Pads of type Recycle report here.
  bool Owns(InteractiveObjectType type) const override;

  /// Whether a built module supplies `resource`, modules being bought in id order.
  bool ResourceAvailable(ResourceList resource) const;
  /// The resource module `id` supplies: the material box of that number for 0 to 4, else 100.
  static ResourceList GetResourceById(int id);
  /// Sets the recycle machine's seconds per box from the upgrade level.
  void UpdateRecycleMachineTimer();
  /// The recycle machine's seconds per box at upgrade level `level`.
  static float SecondsPerBox(int level);

  /// Opens the upgrade window, unless the upgrade level is the highest.
  void ShowWindow();
  void CloseWindow();
  /// Pays for one upgrade level when the wallet holds its price. (The pads' `Upgrade(id)` stays
  /// visible beside it; this manager owns no upgrade pads.)
  void Upgrade();
  using IManagement::Upgrade;
  /// One upgrade level without payment: the paid upgrade and a watched advertisement grant it.
  void AdsUpgrade();
  /// The price of the next upgrade level.
  int GetPrice() const;

  /// Sorting modules bought beyond the first.
  int GetLevel() const { return _level; }
  /// The recycle machine's upgrade level, 0 to 26.
  int GetUpgradeLevel() const { return _recycleMachineLevel; }

  /// The recycle upgrade window, driven by its bool "show".
  engine::Ref<engine::Animator> windowWrapperAnim;
  /// World-space labels beside the machine: "lvl " + the upgrade level + 1, and its price.
  engine::Ref<engine::TextLabel> levelDisplayText;
  engine::Ref<engine::TextLabel> priceDisplayText;
  /// The price in the window.
  engine::Ref<engine::TextLabel> priceInUIDisplayText;
  /// The sorting modules; module 0 is built in every game.
  std::vector<RecycleMachineItem> _recycleMachineItems;
  /// The window is shown.
  bool _isOpen = false;
  /// Absent once the tutorial is over, and from scenes without one.
  engine::Ref<TutorialManager> _tutorialWrapper;
  int _recycleMachineLevel = 0;
  int _level = 0;

 private:
  void LoadModule(std::size_t index);
  /// Shows a built module, tells the crafting machines its material exists and removes its pad.
  void ShowBuilt(const RecycleMachineItem& module, int position);
  void BuildModule(RecycleMachineItem& module);
  /// A module built now springs up (its animator's "Built") with the upgrade sound.
  void PlayBuildEffects(const RecycleMachineItem& module);
  void UpdateText();
  void SetWindowOpen(bool open);
  /// The first game's first boxes come almost at once.
  bool TutorialWantsFastBoxes() const;
  void WarnMissingParts(const RecycleMachineItem& module, std::size_t index) const;
};

}  // namespace game
