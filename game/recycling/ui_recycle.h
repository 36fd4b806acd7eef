#pragma once

#include "engine/scene/component.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The trigger volume beside the recycle machine that opens its upgrade window when the player
/// walks in; workers pass through without opening it.
class UIRecycle : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
