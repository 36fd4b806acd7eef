#pragma once

#include "engine/core/ref.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "game/production/machine_crafting.h"
#include "game/progression/ui_button_interactable.h"

namespace game {

/// One crafting machine as the machines manager keeps it: its scene parts, whether it is built,
/// its level and the money still owed on its build or upgrade.
struct MachineData {
  /// The machine's index in the manager's list; pads report it, saved keys end in it.
  int ID = 0;
  /// The build pad's object; hidden, then destroyed, once the machine is built.
  engine::Ref<engine::GameObject> UIButtonObject;
  /// The machine's object, hidden until built; its animator takes the trigger "Upgrade".
  engine::Ref<engine::GameObject> MachineObject;
  engine::Ref<MachineCrafting> MachineCraftingComponent;
  /// The upgrade pad, of type MachineUpgrade.
  engine::Ref<UI_Button_Interactable> _UIUpgradeComponent;
  /// Played on every upgrade.
  engine::Ref<engine::ParticleSystem> UpgradeParticle;
  /// 1 once built, else 0.
  int IsActive = 0;
  /// 0 when built; no upper bound.
  int Level = 0;
  /// Money still owed on the build; the scene sets the full build price.
  int Price = 0;
  /// Money still owed on the upgrade being paid.
  int UpgradePriceProcess = 0;

  static void Describe(engine::FieldSet<MachineData>& fields) {
    fields.Field("ID", &MachineData::ID)
        .Field("UIButtonObject", &MachineData::UIButtonObject)
        .Field("MachineObject", &MachineData::MachineObject)
        .Field("MachineCraftingComponent", &MachineData::MachineCraftingComponent)
        .Field("_UIUpgradeComponent", &MachineData::_UIUpgradeComponent)
        .Field("UpgradeParticle", &MachineData::UpgradeParticle)
        .Field("Price", &MachineData::Price);
  }
};

}  // namespace game
