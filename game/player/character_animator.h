#pragma once

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class CarrierWorker;
class CharacterMechanics;

/// The "carrying" animation flag and the walking speed that goes with it, for the player and for
/// each worker.
class CharacterAnimator : public engine::Component {
 public:
  /// A worker walks this fast, units per second, while it carries anything.
  static constexpr float kWorkerCarryingSpeed = 3.2f;
  static constexpr float kBaseSpeed = 4.0f;
  /// Upgrade levels per extra unit of speed.
  static constexpr float kLevelsPerUnit = 20.0f;

  static void Register(engine::TypeRegistry& registry);

  void Awake() override;

  /// `value` is the speed upgrade level, 0 to 20: speed 4 to 5. Applied at the next carrying
  /// change, not at once.
  void SetNormalSpeed(int value);
  void PlayerCarryingStatus(bool status);

  engine::Ref<engine::Animator> _animator;
  /// Units per second when not carrying (the player's in every state).
  float normalSpeed = kBaseSpeed;
  /// The speed last handed out, units per second.
  float _speedMove = kBaseSpeed;
  engine::Ref<CharacterMechanics> _characterMechanics;

 private:
  /// The worker walking this character, which takes the speed; none on the player.
  engine::Ref<CarrierWorker> worker_;
};

}  // namespace game
