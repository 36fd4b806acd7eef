/*
 * Turns a change in what a character holds into its animation flag and walking speed, and passes
 * that speed to the component found beside it, movement mechanics or a worker.
 */
#include "game/player/character_animator.h"

#include "engine/core/bounded.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/player/carrier_contract.h"
#include "game/player/character_mechanics.h"

namespace game {

void CharacterAnimator::Register(engine::TypeRegistry& registry) {
  registry.Add<CharacterAnimator>("CharacterAnimator")
      .Field("_animator", &CharacterAnimator::_animator)
      .Field("normalSpeed", &CharacterAnimator::normalSpeed)
      .Method("SetNormalSpeed", &CharacterAnimator::SetNormalSpeed)
      .Method("PlayerCarryingStatus", &CharacterAnimator::PlayerCarryingStatus);
}

void CharacterAnimator::Awake() {
  if (!_characterMechanics) _characterMechanics = GetComponent<CharacterMechanics>();
  worker_ = GetComponent<CarrierWorker>();
  normalSpeed = engine::Bounded(world().log(), gameObject().path() + ": normalSpeed", normalSpeed,
                                0.0f, CharacterMechanics::kMaxSpeed, kBaseSpeed);
}

void CharacterAnimator::SetNormalSpeed(int value) {
  // Level 0 gives 4.0, level 10 gives 10 / 20 + 4 = 4.5 and level 20 gives 5.0; the float cast
  // keeps the fraction.
  normalSpeed = static_cast<float>(value) / kLevelsPerUnit + kBaseSpeed;
}

void CharacterAnimator::PlayerCarryingStatus(bool status) {
  if (_animator) _animator->SetBool("carrying", status);
  // A character without movement mechanics is a worker: its load slows it down.
  const bool isPlayer = static_cast<bool>(_characterMechanics);
  // An empty-handed worker gets normalSpeed too, so its upgrades show only between loads.
  _speedMove = isPlayer || !status ? normalSpeed : kWorkerCarryingSpeed;
  if (isPlayer) _characterMechanics->_speedMove = _speedMove;
  if (CarrierWorker* worker = worker_.get()) worker->SetSpeed(_speedMove);
}

}  // namespace game
