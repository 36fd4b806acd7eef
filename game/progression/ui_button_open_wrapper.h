#pragma once

#include "engine/scene/component.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A floor button that opens the world map or the upgrade window once the player has stood on it
/// for a second: once per entry, in the first frame after that second.
class UIButton_OpenWrapper : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// Seconds stood since the player entered.
  float _timerToOpen = 0.0f;
  /// The player is on the button and it has not fired since they entered.
  bool _isPlayer = false;
  /// Opens the world map; else the upgrade window.
  bool worldMapButton = false;

 private:
  void Open();

  bool warnedNoTarget_ = false;
};

}  // namespace game
