#pragma once

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace game {

/// One sorting module of the recycle machine as the recycle manager keeps it: the output line of
/// one material, with its warehouse place, bought through its build pad.
struct RecycleMachineItem {
  /// The module's position in the manager's list; its pad reports it, its saved keys end in it.
  int ID = 0;
  /// The module's object, hidden until built; its warehouse place is in it.
  engine::Ref<engine::GameObject> MachineObject;
  /// The build pad's object (a pay pad of type Recycle); destroyed once the module is built.
  engine::Ref<engine::GameObject> UIButtonObject;
  /// Money still owed on the build; the scene sets the full build price.
  int Price = 0;
  /// 1 once built, else 0.
  int IsActive = 0;

  static void Describe(engine::FieldSet<RecycleMachineItem>& fields) {
    fields.Field("ID", &RecycleMachineItem::ID)
        .Field("MachineObject", &RecycleMachineItem::MachineObject)
        .Field("UIButtonObject", &RecycleMachineItem::UIButtonObject)
        .Field("Price", &RecycleMachineItem::Price);
  }
};

}  // namespace game
