#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The player level, counted from 0: one more for every crafting machine built.
class PlayerData : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnEnable() override;
  void Start() override;

  /// A crafting machine was built: saves and shows the next level.
  void AddLevel();
  /// Shows "Level n" (n counted from 1) and announces the 0-based level.
  void UpdateText();

  int GetLevel() const { return _playerLevel; }

  engine::Ref<engine::TextLabel> levelDisplayText;
  int _playerLevel = 0;
  engine::Event<int> PlayerLevelEvent;
};

}  // namespace game
