#pragma once

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace game {

/// One worker on offer: the worker itself, inactive until hired, and the floor button that sells
/// it, destroyed once it is hired. Its hire id is its index in `WorkersManager.workerItems`.
struct WorkerItem {
  engine::Ref<engine::GameObject> NPCObject;
  /// Carries a `UIButton_HireWorker`.
  engine::Ref<engine::GameObject> UIObject;
  /// The hire price in money.
  int Price = 0;

  static void Describe(engine::FieldSet<WorkerItem>& fields) {
    fields.Field("NPCObject", &WorkerItem::NPCObject)
        .Field("UIObject", &WorkerItem::UIObject)
        .Field("Price", &WorkerItem::Price);
  }
};

}  // namespace game
