#pragma once

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/delivery/vehicle_task.h"

namespace game {

/// One area behind a door: the level that opens it, its two doors, its progress label and the
/// vehicle that starts serving once it is open.
struct UnlockAreaItem {
  /// The raw player level (the first is 0) at which the area opens.
  int NeedLevel = 0;
  /// Shown while the area is locked.
  engine::Ref<engine::GameObject> LockedDoorObject;
  /// Shown once the area is open.
  engine::Ref<engine::GameObject> OpenedDoorObject;
  /// "level/NeedLevel" at the door.
  engine::Ref<engine::TextLabel> UnlockStatusText;
  /// Bought (its place opened) whenever the area is found open.
  engine::Ref<VehicleTask> OpenFirstVehicle;

  static void Describe(engine::FieldSet<UnlockAreaItem>& fields) {
    fields.Field("NeedLevel", &UnlockAreaItem::NeedLevel)
        .Field("LockedDoorObject", &UnlockAreaItem::LockedDoorObject)
        .Field("OpenedDoorObject", &UnlockAreaItem::OpenedDoorObject)
        .Field("UnlockStatusText", &UnlockAreaItem::UnlockStatusText)
        .Field("OpenFirstVehicle", &UnlockAreaItem::OpenFirstVehicle);
  }
};

}  // namespace game
