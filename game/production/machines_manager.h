#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/game_balance.h"
#include "game/core/machines_level.h"
#include "game/production/machine_data.h"
#include "game/progression/i_management.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class TutorialManager;

/// Builds and upgrades the crafting machines: which are built, their levels, and the money still
/// owed on a build or upgrade being paid, saved at every payment step. Its level, the index of
/// the last machine built plus one, tells the rest of the game how far production has come.
class MachinesManager : public engine::Component, public IManagement, public MachinesLevel {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Loads the level and every machine, prices their pads, and finds the tutorial.
  void OnEnable() override;

  /// Loads every machine in list order and prices its two pads.
  void Init() override;
  /// A payment step on machine `id`'s build pad: `price` is still owed.
  void BuyingProcess(int id, int price) override;
  /// A payment step on machine `id`'s upgrade pad: `price` is still owed.
  void UpgradeProcess(int id, int price) override;
  /// Builds machine `id`: shows it, raises the player level and may call the garbage truck.
  void Buy(int id) override;
  /// Raises machine `id`'s level and prices its upgrade pad for the next one.
  void Upgrade(int id) override;
  /// Build pads and upgrade pads report here.
  bool Owns(InteractiveObjectType type) const override;
  /// The index of the last machine built, plus one; 0 before any.
  int GetLevel() const override { return _level; }

  /// The upgrade price of the machine at `index` for its current level, before truncation; 0
  /// for an index the list lacks.
  float GetBasePrice(int index) const;

  /// Nine machines, indexes 0 to 8.
  std::vector<MachineData> machinesItem;
  /// Absent once the tutorial is over, and from scenes without one.
  engine::Ref<TutorialManager> _tutorialManager;
  int _level = 0;

 private:
  void LoadMachine(std::size_t index);
  /// Built, level and the amounts still owed, from the save.
  void LoadSaved(MachineData& machine) const;
  /// The build pad at what is owed on the build, the upgrade pad at what the upgrade asks.
  void PricePads(const MachineData& machine, std::size_t index) const;
  /// The saved level under `key`; a negative one is damage and reads 0.
  int LoadLevel(const std::string& key) const;
  /// What the upgrade pad asks for at start: the saved remainder while an upgrade is under way,
  /// else the full price of the next level.
  int UpgradeOwed(const MachineData& machine, std::size_t index) const;
  int UpgradePrice(std::size_t index) const;
  /// The upgrade table's row for list position `index`; the last row past its end.
  const UpgradeBalance& Balance(std::size_t index) const;
  /// The machine's bounce under its animator's `trigger`, its sparkle and the upgrade sound.
  void PlayEffects(const MachineData& machine, const char* trigger);
  void AdvanceTutorial(int step);
  void WarnMissingParts(const MachineData& machine, std::size_t index) const;

  mutable bool warnedBalance_ = false;
};

}  // namespace game
