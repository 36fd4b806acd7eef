#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/progression/unlock_area_item.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerData;

/// Opens the doors of the areas the player level has reached. An area's state is never saved: the
/// saved level, announced when the level starts, opens the same doors again.
class UnlockAreaManager : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  /// The player level has reached `item`'s; the level never falls, so an open area stays open.
  bool IsOpen(const UnlockAreaItem& item) const;

  std::vector<UnlockAreaItem> unlockItems;

 private:
  /// Opens every area `level` reaches (again, for those already open) and rewrites every label;
  /// never closes a door.
  void CheckDoorState(int level);
  void OpenArea(const UnlockAreaItem& item);

  engine::Ref<PlayerData> playerData_;
  engine::Event<int>::Id levelId_ = 0;
};

}  // namespace game
