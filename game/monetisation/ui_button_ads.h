#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

/// An in-scene advertisement button: after a second of standing it opens its ad popup. The
/// free-money pickup's button (popup 2) opens at once and marks the pickup as the one its
/// reward removes.
class UIButton_Ads : public engine::Component {
 public:
  /// The popup of the free-money offer, which opens as the player steps in.
  static constexpr std::int32_t kFreeMoneyPopup = 2;

  static void Register(engine::TypeRegistry& registry);

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// The ad popup it opens.
  std::int32_t id = 0;
  /// Seconds stood since the player entered.
  float _timerToOpen = 0.0f;
  /// The player is on the button and it has not opened since they entered.
  bool _isPlayer = false;
  /// The boost it offers runs: it opens nothing.
  bool IsDisable = false;

 private:
  void Open();
};

}  // namespace game
